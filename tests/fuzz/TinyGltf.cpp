// The glTF reader's own code, built here with the fuzz targets' instrumentation so that
// coverage and the sanitizers see inside it (the system's shared library is built
// without them); its definitions take the place of the library's in fuzz_model.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
