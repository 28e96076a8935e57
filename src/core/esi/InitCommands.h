#pragma once

#include <string>

namespace quillon {

// A CoE init command the gateway sends to the slave while bringing it up.
struct TInitCmdDef {
  std::string Index_;    // always "0x" and four or more upper-case hexadecimal digits
  std::string SubIndex;  // as the ESI writes it
  std::string Data;      // the value as hexadecimal byte text, as the ESI writes it
};

}  // namespace quillon
