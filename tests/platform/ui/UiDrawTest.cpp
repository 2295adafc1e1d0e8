#include <gtest/gtest.h>
#include <imgui.h>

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
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.f / 60.f;
  }
  ~HeadlessImGui() { ImGui::DestroyContext(); }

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
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ASSERT_TRUE(interfaceFontLoaded());
  ImFont* font = nullptr;
  for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
    if (f->FontSize == 48.f) font = f;
  ASSERT_NE(font, nullptr);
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
  for (Object* o : {text, bar, slider}) {
    o->setActive(false);
    EXPECT_LT(imgui.drawnVertices(w.ui()), all) << o->name() << " draws something";
    o->setActive(true);
  }
  canvas->setActive(false);
  EXPECT_EQ(imgui.drawnVertices(w.ui()), 0) << "a hidden canvas draws nothing";
}

TEST(UiDraw, TheFontGoesInBeforeTheAtlasIsBuilt) {
  HeadlessImGui imgui;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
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
