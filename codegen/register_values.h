// The texts one generation writes into the chip, derived for one target program.
#pragma once

#include <string>

namespace pinloom::codegen {

enum class Target { Assembly, C };

struct RegisterValues {
  std::string FreqText;
  std::string LvrText;
  std::string OscSelect;
  std::string CLKCON;
  std::string P0Text;
  std::string P1Text;
  std::string P2Text;
  std::string P0CONH;
  std::string P0CONL;
  std::string P0PND;
  std::string P1CON;
  std::string P2CONH;
  std::string P2CONL;
  std::string T0DataText;
  std::string T0CON;
  std::string PwmDataText;
  std::string PWMCON;
  std::string ADCON;
  std::string BTCON;

  bool operator==(const RegisterValues&) const = default;
};

}  // namespace pinloom::codegen
