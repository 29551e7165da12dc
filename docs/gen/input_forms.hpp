// The Input section of the sequence reference.
#pragma once

#include <string>

namespace vtseq::docs {

std::string InputFormsSection();

}  // namespace vtseq::docs
