// While the window's front end is on OpenGL 2, the browser draws its interface with
// Dear ImGui's OpenGL ES back end under the OpenGL 2 names. Only the web build puts this
// folder on the include path, and only while the window uses the OpenGL 2 back end.
#pragma once
#include <backends/imgui_impl_opengl3.h>

inline bool ImGui_ImplOpenGL2_Init() { return ImGui_ImplOpenGL3_Init("#version 100"); }
inline void ImGui_ImplOpenGL2_Shutdown() { ImGui_ImplOpenGL3_Shutdown(); }
inline void ImGui_ImplOpenGL2_NewFrame() { ImGui_ImplOpenGL3_NewFrame(); }
inline void ImGui_ImplOpenGL2_RenderDrawData(ImDrawData* d) { ImGui_ImplOpenGL3_RenderDrawData(d); }
