// test_support/build_paths.h
#pragma once

#include <string>

// The folders the tests and benchmarks find at run time. Only the generated
// build_paths.cpp names them, so every other compilation is the same in any
// checkout and a new clone builds from the compiler cache.
namespace orv::teste {

const std::string& PastaFontes();    // the source tree
const std::string& PastaBuild();     // the build tree
const std::string& PastaTestdata();  // the shared test data beside the checkout

}  // namespace orv::teste
