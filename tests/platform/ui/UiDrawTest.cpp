/*
 * Checks that interface elements reach ImGui as vertices, without a renderer or a window. A test
 * makes a headless ImGui context, builds the font atlas, sets up elements in a `UiWorld` and runs
 * one ImGui frame through `drawnVertices`. The result is judged by the vertex total or by the
 * texture coordinates left in ImGui's draw data. Order matters: the interface font has to be
 * loaded after the context exists and before the atlas is built, and the last two tests check what
 * happens when either condition is broken.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "UiTestSupport.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiFonts.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

// An ImGui context with a built font atlas and no renderer: draw lists fill
// without any GL.
struct HeadlessImGui {
  HeadlessImGui() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from reading or writing its settings file, so runs don't affect each
    // other.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.f / 60.f;
  }
  // Leaves no current context behind, which `DrawWithoutAContextDoesNothing` asserts before it
  // draws.
  ~HeadlessImGui() { ImGui::DestroyContext(); }

  // Runs one complete ImGui frame around the interface's draw. The draw data stays readable until
  // the next `NewFrame`, so a test can call this for its effect and then inspect the vertices. The
  // atlas must already be built, as no renderer backend does it here.
  int drawnVertices(UiSystem& ui) {
    ImGui::NewFrame();
    ui.draw();
    ImGui::Render();
    return ImGui::GetDrawData()->TotalVtxCount;
  }
};

TEST(UiDraw, EmitsTextImagesAndSlidersIntoImGui) {
  HeadlessImGui imgui;
  std::string error;
  ASSERT_TRUE(loadInterfaceFont(&error)) << error;
  ASSERT_TRUE(loadInterfaceFont(&error)) << "a second load is harmless";
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Asking for the pixels is what builds the atlas; the glyph lookups below need a built one.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ASSERT_TRUE(interfaceFontLoaded());
  ImFont* font = nullptr;
  for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
    if (f->FontSize == 48.f) font = f;
  ASSERT_NE(font, nullptr);
  // The no-fallback lookup returns null for a missing glyph, where the plain one would hand back
  // the substitute and hide the gap.
  EXPECT_NE(font->FindGlyphNoFallback(0x0416), nullptr) << "Cyrillic Zhe";
  EXPECT_NE(font->FindGlyphNoFallback(0x2026), nullptr) << "ellipsis";

  UiWorld w;
  Object* canvas = w.canvas();
  Object* text = w.element(canvas, "Percent", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {400, 80}));
  text->addComponent<UiText>()->text = "Загрузка 46%";
  Object* bar = w.element(canvas, "Bar", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 40}));
  auto* image = bar->addComponent<UiImage>();
  image->setFillMethod(FillMethod::Radial);
  image->setFillAmount(0.6f);
  Object* slider = w.element(canvas, "Volume", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {600, 40}));
  slider->addComponent<Slider>()->setValue(0.5f);

  const int all = imgui.drawnVertices(w.ui());
  EXPECT_GT(all, 0);
  // Hides one element at a time and shows it again, so a smaller total can only come from that
  // element.
  for (Object* o : {text, bar, slider}) {
    o->setActive(false);
    EXPECT_LT(imgui.drawnVertices(w.ui()), all) << o->name() << " draws something";
    o->setActive(true);
  }
  canvas->setActive(false);
  EXPECT_EQ(imgui.drawnVertices(w.ui()), 0) << "a hidden canvas draws nothing";
}

// The texture coordinates of the vertices drawn with a texture, in draw order.
std::vector<ImVec2> texturedCoordinates(ImTextureID texture) {
  // Reads the draw data of the last rendered frame, so a frame must have been drawn first.
  std::vector<ImVec2> out;
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.TextureId != texture) continue;
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        const ImVec2 uv = list->VtxBuffer[int(list->IdxBuffer[int(cmd.IdxOffset + i)])].uv;
        // A quad is drawn as two triangles, six indices over four vertices. Dropping repeated
        // coordinates leaves the four corners in order of first use.
        if (std::find_if(out.begin(), out.end(), [&](ImVec2 o) { return o.x == uv.x && o.y == uv.y; }) == out.end())
          out.push_back(uv);
      }
    }
  }
  return out;
}

TEST(UiDraw, TheImageMaterialsOffsetAndTilingMoveItsTexture) {
  HeadlessImGui imgui;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  UiWorld w;
  // Whatever the path, the texture gets id 42, which is then used to find the image's draw
  // commands.
  w.ui().setTextureLoader([](const std::string&) { return std::uintptr_t(42); });
  Object* bar = w.element(w.canvas(), "Background", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400}));
  auto* image = bar->addComponent<UiImage>();
  image->texture = "textures/grid.png";
  image->mainTextureScale = {2, 1};
  // With v up as on surfaces: a quarter texture up shows what lay a quarter lower.
  image->setMainTextureOffset({0.5f, 0.25f});
  imgui.drawnVertices(w.ui());
  const std::vector<ImVec2> uv = texturedCoordinates(reinterpret_cast<ImTextureID>(std::uintptr_t(42)));
  ASSERT_EQ(uv.size(), 4u);
  // The rectangle's corners, top-left first and clockwise; texture v points down.
  const ImVec2 want[] = {{0.5f, -0.25f}, {2.5f, -0.25f}, {2.5f, 0.75f}, {0.5f, 0.75f}};
  // Across, 0 to 1 times 2 plus 0.5 gives 0.5 to 2.5. With v up, the bottom is 0 + 0.25 and the
  // top 1 + 0.25; turned to v down they become 1 - 0.25 = 0.75 and 1 - 1.25 = -0.25.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(uv[std::size_t(i)].x, want[i].x) << i;
    EXPECT_FLOAT_EQ(uv[std::size_t(i)].y, want[i].y) << i;
  }
}

TEST(UiDraw, TheFontGoesInBeforeTheAtlasIsBuilt) {
  HeadlessImGui imgui;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Builds the atlas too early on purpose, so the load below must refuse and leave the font
  // unloaded.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  std::string error;
  EXPECT_FALSE(loadInterfaceFont(&error));
  EXPECT_EQ(error, "the ImGui font atlas is already built; load the interface font before the first ImGui frame");
  EXPECT_FALSE(interfaceFontLoaded());
}

TEST(UiDraw, DrawWithoutAContextDoesNothing) {
  UiWorld w;
  w.element(w.canvas(), "Label", {})->addComponent<UiText>()->text = "Hi";
  ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
  w.ui().draw();
  std::string error;
  EXPECT_FALSE(loadInterfaceFont(&error));
  EXPECT_EQ(error, "there is no ImGui context to load the interface font into");
}

}  // namespace
}  // namespace vl::test
