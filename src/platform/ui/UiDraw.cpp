// Drawing of the laid-out widgets with ImGui's draw lists.

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/OnScreenButton.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiFontStore.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"
#include "platform/ui/VariableJoystick.hpp"

namespace vl {

namespace {

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// alpha scales opacity alone and shade scales the colour channels alone, so a pressed look darkens
// without turning transparent.
ImU32 toU32(Color c, float alpha = 1.f, float shade = 1.f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * shade, c.g * shade, c.b * shade, c.a * alpha));
}

// A polygon of the rectangle's unit square (x right, y down), fanned from its
// first point; with a texture the image's material maps its points into it.
void fillPolygon(ImDrawList& dl, const ScreenRect& rect, const UiImage& image, ImU32 color, std::uintptr_t texture) {
  // Fewer than three points enclose no area; an image filled to 0 gives an empty shape and ends
  // here.
  const std::vector<Vec2> shape = image.fillShape();
  if (shape.size() < 3) return;
  if (texture) dl.PushTextureID(reinterpret_cast<ImTextureID>(texture));
  // Without a texture every vertex samples the atlas's white pixel, which leaves the vertex colour
  // unchanged.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const Vec2 size = rect.max - rect.min;
  const int n = int(shape.size());
  // A fan of n points has n − 2 triangles: a full rectangle's 4 points need 6 indices. The counts
  // must match what is written below.
  dl.PrimReserve((n - 2) * 3, n);
  // Read after PrimReserve, which may restart the index count for a new vertex offset, and before
  // PrimWriteVtx, which advances it.
  const ImDrawIdx base = ImDrawIdx(dl._VtxCurrentIdx);
  for (Vec2 p : shape)
    dl.PrimWriteVtx(im(rect.min + p * size), texture ? im(image.textureCoordinate(p)) : white, color);
  for (int i = 1; i + 1 < n; ++i) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(ImDrawIdx(base + i));
    dl.PrimWriteIdx(ImDrawIdx(base + i + 1));
  }
  if (texture) dl.PopTextureID();
}

// Steps over one UTF-8 character by skipping continuation bytes (10xxxxxx), so a two-byte letter
// is not split. Needs s < end on entry.
const char* nextChar(const char* s, const char* end) {
  ++s;
  while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
  return s;
}

using Line = std::pair<const char*, const char*>;

// Appends the lines of one newline-free paragraph as pointer pairs into the caller's text, which
// must outlive them. An empty paragraph still gives one empty line, so blank lines keep their
// height.
void wrapParagraph(ImFont& font, float size, float width, bool wrap, const char* b, const char* e,
                   std::vector<Line>& lines) {
  if (!wrap || width <= 0.f || b == e) {
    lines.emplace_back(b, e);
    return;
  }
  while (b < e) {
    // ImGui wants a scale relative to the font's own size: text at 24 pixels from a font of 48
    // passes 0.5.
    const char* brk = font.CalcWordWrapPositionA(size / font.FontSize, b, e, width);
    if (brk <= b) brk = nextChar(b, e);  // a word wider than the box still moves on
    lines.emplace_back(b, brk);
    b = brk;
    while (b < e && *b == ' ') ++b;
  }
}

void drawText(ImDrawList& dl, ImFont& font, const UiText& t, const ScreenRect& rect, float scale) {
  const float size = t.fontSize * scale;
  // Written as a negated comparison so that a NaN size is rejected too.
  if (t.text.empty() || !(size > 0.f)) return;
  const float width = rect.max.x - rect.min.x;
  std::vector<Line> lines;
  const char* s = t.text.data();
  const char* end = s + t.text.size();
  // The check for the end comes after the paragraph is added, so "a" followed by a newline gives
  // two lines, the second empty.
  for (;;) {
    const char* nl = std::find(s, end, '\n');
    wrapParagraph(font, size, width, t.wordWrap, s, nl, lines);
    if (nl == end) break;
    s = nl + 1;
  }
  // The alignment value is read as a 3 × 3 grid, row by row: 5 gives column 2 (right) and row 1
  // (middle).
  const int column = int(t.alignment()) % 3, row = int(t.alignment()) / 3;
  const float height = size * float(lines.size());
  // Lines are size apart, so two lines of 20 in a box 100 high start 30 below its top when
  // centred. Text taller than the box runs past its edges.
  float y = row == 0 ? rect.min.y : row == 1 ? (rect.min.y + rect.max.y - height) * 0.5f : rect.max.y - height;
  const ImU32 color = toU32(t.color);
  for (const Line& line : lines) {
    // Measured line by line, so each line is centred or right-aligned on its own width.
    float w = font.CalcTextSizeA(size, FLT_MAX, 0.f, line.first, line.second).x;
    float x = column == 0 ? rect.min.x : column == 1 ? (rect.min.x + rect.max.x - w) * 0.5f : rect.max.x - w;
    if (line.first != line.second) dl.AddText(&font, size, ImVec2(x, y), color, line.first, line.second);
    y += size;
  }
}

// In a 200 × 20 slider at 0.25 the track is 6 high, the fill ends 50 from the left and a handle of
// radius 10 is centred there. The handle's centre travels the full width, so at either end half of
// it lies outside the rectangle.
void drawSlider(ImDrawList& dl, const Slider& s, const ScreenRect& r) {
  const float alpha = s.interactable ? 1.f : 0.5f;
  const float h = r.max.y - r.min.y, cy = (r.min.y + r.max.y) * 0.5f;
  const float track = std::max(h * 0.3f, 1.f);
  const ImVec2 a(r.min.x, cy - track * 0.5f), b(r.max.x, cy + track * 0.5f);
  dl.AddRectFilled(a, b, toU32(s.backgroundColor, alpha), track * 0.5f);
  const float x = r.min.x + (r.max.x - r.min.x) * s.normalizedValue();
  if (x > a.x + 0.5f) dl.AddRectFilled(a, ImVec2(x, b.y), toU32(s.fillColor, alpha), track * 0.5f);
  dl.AddCircleFilled(ImVec2(x, cy), h * 0.5f, toU32(s.handleColor, alpha));
}

void drawToggle(ImDrawList& dl, const Toggle& t, const ScreenRect& r) {
  if (t.graphic) return;  // the scene's own check mark shows the state
  const float alpha = t.interactable ? 1.f : 0.5f;
  // A square at the left, no wider than a third of the toggle or so: a tall
  // toggle (finger-sized on a phone) keeps room for its label.
  const float side = std::min(r.max.y - r.min.y, (r.max.x - r.min.x) * 0.35f);
  // Centres the box vertically: a toggle 200 wide and 100 high gets a side of 70, starting 15
  // below the top.
  const float top = (r.min.y + r.max.y - side) * 0.5f;
  const ImVec2 a(r.min.x, top), b(r.min.x + side, top + side);
  dl.AddRectFilled(a, b, toU32(t.backgroundColor, alpha), side * 0.15f);
  if (!t.isOn()) return;
  const ImVec2 check[] = {{a.x + side * 0.2f, a.y + side * 0.5f},
                          {a.x + side * 0.42f, a.y + side * 0.72f},
                          {a.x + side * 0.8f, a.y + side * 0.28f}};
  dl.AddPolyline(check, 3, toU32(t.checkmarkColor, alpha), 0, std::max(side * 0.12f, 1.f));
}

// Takes its place from the joystick's own centre and handle, not from the node's rectangle.
void drawJoystick(ImDrawList& dl, const VariableJoystick& j) {
  const float alpha = j.interactable ? 1.f : 0.5f;
  dl.AddCircleFilled(im(j.center()), j.radius(), toU32(j.baseColor, alpha));
  dl.AddCircleFilled(im(j.handlePosition()), j.radius() * 0.5f, toU32(j.handleColor, alpha));
}

}  // namespace

// Lays out again first, so changes made since the last update are drawn in place. Nodes are
// painted in layout order, parents before children; hitTest walks the same list backwards, so what
// is painted last is hit first.
void UiSystem::draw() {
  if (!ImGui::GetCurrentContext()) return;
  layout();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  ImFont* font = detail::interfaceFont();
  if (!font) font = ImGui::GetFont();

  for (const Node& n : nodes_) {
    if (n.image) {
      // Only a control on the image's own object changes its tint; images on child objects keep
      // their colour. For a Button, not being interactable takes precedence over being pressed.
      float alpha = 1.f, shade = 1.f;
      if (auto* b = componentCast<Button>(n.ownControl)) {
        if (!b->interactable)
          alpha = 0.5f;
        else if (b->pressCount() > 0)
          shade = 0.75f;
      } else if (auto* o = componentCast<OnScreenButton>(n.ownControl); o && o->pressCount() > 0) {
        shade = 0.75f;
      }
      fillPolygon(dl, n.rect, *n.image, toU32(n.image->color, alpha, shade), textureFor(n.image->texture));
    }
    if (auto* s = componentCast<Slider>(n.ownControl)) drawSlider(dl, *s, n.rect);
    if (auto* t = componentCast<Toggle>(n.ownControl)) drawToggle(dl, *t, n.rect);
    if (auto* j = componentCast<VariableJoystick>(n.ownControl)) drawJoystick(dl, *j);
    // Text comes last, above its object's image and control; n.scale turns the font size from
    // canvas units into pixels.
    if (n.text) drawText(dl, *font, *n.text, n.rect, n.scale);
  }
}

}  // namespace vl
