#pragma once

namespace vl {

class Assets;

/// Registers the package components (camera shake, localised texts and language controls, …).
void registerPackageComponents();
/// Registers the packages' asset kinds (the languages and their string tables).
void registerPackageAssets(Assets& assets);

}  // namespace vl
