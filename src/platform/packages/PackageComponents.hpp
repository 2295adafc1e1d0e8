#pragma once

namespace vl {

/// Registers the package components (camera shake, …).
void registerPackageComponents();

}  // namespace vl
