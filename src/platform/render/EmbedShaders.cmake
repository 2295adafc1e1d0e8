# cmake -DOUT=file.cpp -DFILES="a.vert;b.frag" -P EmbedShaders.cmake
# Writes a source file holding each shader's text under its file name.
set(body "// Generated from assets/shaders by EmbedShaders.cmake; edit the shader files.\n")
string(APPEND body "#include \"ShaderSources.hpp\"\n\n#include <cstring>\n\nnamespace vl {\n\nnamespace {\n")
string(APPEND body "struct Source {\n  const char* name;\n  const char* text;\n};\nconst Source kSources[] = {\n")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(APPEND body "    {\"${name}\", R\"vlshader(${text})vlshader\"},\n")
endforeach()
string(APPEND body "};\n}  // namespace\n\n")
string(APPEND body "const char* shaderSource(const char* name) {\n  for (const Source& s : kSources)\n    if (std::strcmp(s.name, name) == 0) return s.text;\n  return nullptr;\n}\n\n}  // namespace vl\n")
file(WRITE ${OUT} "${body}")
