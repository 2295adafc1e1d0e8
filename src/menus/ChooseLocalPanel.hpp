#pragma once
// The language carousel: five pages, one shown at a time, stepped through
// with wrap-around by the left and right controls. It only pages; the
// language controls on each page belong to the localisation package, which
// sets and keeps the chosen language. It starts on page 1 the first time
// its object is shown; hidden and shown again, it keeps its page.
//
//   NextContent("right"): 1 -> 2 -> 3 -> 4 -> 5 -> 1
//   NextContent("left"):  1 -> 5 -> 4 -> 3 -> 2 -> 1
//   any other string (case counts: "Right" is one): nothing

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class ChooseLocalPanel : public Component {
 public:
  /// The five pages, in carousel order; scene.
  Ref<Object> content1;
  Ref<Object> content2;
  Ref<Object> content3;
  Ref<Object> content4;
  Ref<Object> content5;

  void start() override;

  /// Steps the carousel one page; direction "right" or "left", given by the control's binding.
  void NextContent(const std::string& direction);

  static void reflect(TypeBuilder<ChooseLocalPanel>& t);

 private:
  void open_Content1() { openContent(1); }
  void open_Content2() { openContent(2); }
  void open_Content3() { openContent(3); }
  void open_Content4() { openContent(4); }
  void open_Content5() { openContent(5); }
  void openContent(int n);

  /// The page shown, 1 to 5; 0 before the component starts.
  int currentContent = 0;
};

}  // namespace vl
