#pragma once
// Internal to vl_scenes: reading scene-like files with the shared JSON reader,
// conversion of field values, and the file parser behind scenes and
// templates. Not for use outside this folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SceneDescription.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Scene.hpp"
#include "platform/json/Json.hpp"

namespace vl::scene_detail {

// A value of a parsed file; members keep file order, so components are added
// in the order the file lists them.
using Json = json::Value;

/// Resolves a file under the asset root (into `resolved`, when given) and
/// reads its JSON: the file's top value, or nothing and error lines
/// ("<source>: <why>"; `missing` says what is not there) when it cannot be
/// read or is not sound JSON.
std::unique_ptr<const Json> readAssetJson(const Assets& assets, const std::string& relative, const std::string& source,
                                          const char* missing, std::vector<std::string>& errors,
                                          std::filesystem::path* resolved = nullptr);

/// Simple values shared by object placement and fields; false when j does not fit.
bool readFloat(const Json& j, float& out);
bool readVec2(const Json& j, Vec2& out);
bool readVec3(const Json& j, Vec3& out);
bool readEuler(const Json& j, Quat& out);
bool readColor(const Json& j, Color& out);

/// A reference written in a field value, resolved once the whole file is read.
struct PendingRef {
  int item = -1;                        ///< list index, or -1 for the whole value
  std::string target;                   ///< "#id" or "/Path"
  const TypeInfo* component = nullptr;  ///< component type, or null for an object reference
  std::string suffix;                   ///< "[2]" for list items, for error messages
  int slot = 0;                         ///< in a call binding: 0 its target, 1 its argument
};

/// Converts JSON field values by the registered field kinds. The parser
/// supplies error reporting and asset loading.
class ValueReader {
 public:
  virtual ~ValueReader() = default;

  /// Converts j for field f; false when it does not fit (errors reported).
  bool readField(const Json& j, const FieldInfo& f, Value& out, std::vector<PendingRef>& refs);

 protected:
  /// Reports that the value (or its list item, suffix "[i]") is wrong.
  virtual void valueError(const std::string& suffix, const std::string& message) = 0;
  /// Loads an asset of a kind; false when it cannot be loaded (errors reported).
  virtual bool loadAsset(const std::string& kind, const std::string& path, const std::string& suffix,
                         AssetValue& out) = 0;

 private:
  bool readOne(const Json& j, ValueKind kind, const FieldInfo& f, int item, const std::string& suffix, Value& out,
               std::vector<PendingRef>& refs);
  bool readComponentRef(const Json& j, const FieldInfo& f, int item, const std::string& suffix,
                        std::vector<PendingRef>& refs);
  bool readBinding(const Json& j, int item, const std::string& suffix, Value& out, std::vector<PendingRef>& refs);
};

/// A field value outside its field's range.
struct RangeProblem {
  std::string suffix;   ///< "[2]" for a list item, else empty
  std::string message;  ///< "expected a number above 0, got 0 (the game leaves the BoxCollider off)"
};

/// Fits a field's value into the field's range (Range): each number beyond a
/// closed bound becomes the bound; a value beyond an open bound sets `off`,
/// since the component cannot have it. One problem per value that did not fit.
std::vector<RangeProblem> fitToRange(const FieldInfo& f, Value& v, const std::string& component, bool& off);

/// What a file holds.
enum class FileKind { Scene, Template };

/// Resolves, reads and parses a scene or template file under the asset root.
SceneParse parseFile(Assets& assets, const std::string& relative, FileKind kind);

/// Creates the objects and components of a description under parent (or at
/// the scene's root) and sets their fields; the caller brackets it with
/// beginBuild/endBuild. Returns the objects made for root nodes.
std::vector<Object*> buildNodes(const SceneDescription& description, Scene& scene, Object* parent);

}  // namespace vl::scene_detail
