/*
 * Pages through five objects, with openContent as the one place that changes both the page number
 * and what is visible, so the two stay in step. NextContent picks the neighbour from the current
 * number, and start opens page 1.
 */
#include "menus/ChooseLocalPanel.hpp"

#include "levelflow/Shown.hpp"

namespace vl {

void ChooseLocalPanel::start() { open_Content1(); }

void ChooseLocalPanel::openContent(int n) {
  currentContent = n;
  const Ref<Object>* pages[] = {&content1, &content2, &content3, &content4, &content5};
  // Index i holds page i + 1: for n = 3 only i = 2 is shown, and the other four are hidden.
  for (int i = 0; i < 5; ++i) setShown(*pages[i], i + 1 == n);
}

void ChooseLocalPanel::NextContent(const std::string& direction) {
  if (direction == "right") {
    switch (currentContent) {
      case 1: open_Content2(); break;
      case 2: open_Content3(); break;
      case 3: open_Content4(); break;
      case 4: open_Content5(); break;
      case 5: open_Content1(); break;
      // Before start the number is 0, so a step lands here and changes nothing.
      default: break;
    }
  } else if (direction == "left") {
    switch (currentContent) {
      case 2: open_Content1(); break;
      case 3: open_Content2(); break;
      case 4: open_Content3(); break;
      case 5: open_Content4(); break;
      case 1: open_Content5(); break;
      default: break;
    }
  }
}

void ChooseLocalPanel::reflect(TypeBuilder<ChooseLocalPanel>& t) {
  using C = ChooseLocalPanel;
  t.field("content1", &C::content1)
      .field("content2", &C::content2)
      .field("content3", &C::content3)
      .field("content4", &C::content4)
      .field("content5", &C::content5)
      .state("currentContent", &C::currentContent)
      .op("NextContent", &C::NextContent);
}

}  // namespace vl
