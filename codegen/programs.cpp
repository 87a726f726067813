/*
 * Builds two complete source texts, one in assembly and one in C, that set up the same chip
 * registers from one RegisterValues. Each composer fills a fixed array of lines, splicing the
 * register texts in, and JoinLines turns the array into one string. The assembly side pastes the
 * texts unchanged, while the C side first converts most of them to numbers and prints those in
 * hexadecimal. Nothing is kept between calls, and no conversion to GBK happens here.
 */
#include "codegen/programs.h"

#include <iterator>
#include <span>
#include <string_view>

#include "calc/number_reading.h"
#include "codegen/bit_text.h"

namespace pinloom::codegen {

namespace {

// The terminator follows every line, the last one included, and an empty element becomes a blank
// line in the program.
std::string JoinLines(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The C program prints every value in hexadecimal after a fixed "0x".
std::string HexOfBits(const std::string& bitText) {
  // Goes through a number, so unlike the assembly program, which pastes the same digits before a
  // "b", this step can reject a text.
  return HexText(BitTextValue(bitText));
}
std::string HexOfCount(const std::string& countText) {
  // Counts are read as ordinary integers, not as bit texts; mixing up the two helpers would still
  // compile, since both take a string.
  return HexText(calc::ReadInteger(countText));
}

}  // namespace

// The values must have been derived for Target::Assembly: LvrText is pasted after ".db" with
// nothing added, so it has to carry its own number notation, whereas the C program puts "0x"
// before it. The chosen BTCON is written last, just before "ei"; until then the fixed value set
// near the start of reset applies.
std::string ComposeAssemblyProgram(const RegisterValues& v) {
  const std::string lines[]{
      ";============================",
      ";   程序名称（版本号）",
      ";   开发系统：",
      ";   mcu：s3f9454",
      ";   系统晶振：" + v.FreqText + "Hz",
      ";============================",
      "    include\"s3c9454.reg\"",
      ";============================",
      "temp equ 10h            ;ram区00h~0bfh",
      ";============================",
      "    org 0000h           ;中断向量地址",
      "    vector 00h,int_9454",
      "",
      "    org 003ch",
      "    .db 00h            ;必须设为0",
      "    .db 00h            ;必须设为0",
      "    .db " + v.LvrText,
      "    .db 0" + v.OscSelect + "h",
      "",
      ";====reset====",
      "    org 0100h",
      "reset:",
      "    di",
      "    ld sp,#0c0h        ;指针地址",
      "    ld clkcon,#" + v.CLKCON + "b",
      "    ld btcon,#10100000b",
      ";====clear ram====",
      "ramclr:",
      "    ld sym,#0",
      "    ld r0,#0c0h",
      "rmcl1:",
      "    dec r0",
      "    ld @r0,#0",
      "    jr nz,rmcl1",
      ";=====io=====",
      "io_ini:",
      "    ld p0,#" + v.P0Text + "b",
      "    ld p1,#" + v.P1Text + "b",
      "    ld p2,#" + v.P2Text + "b",
      "",
      "    ld p0conh,#" + v.P0CONH + "b",
      "    ld p0conl,#" + v.P0CONL + "b",
      "    ld p0pnd,#" + v.P0PND + "b",
      "    ld p1con,#" + v.P1CON + "b",
      "    ld p2conh,#" + v.P2CONH + "b",
      "    ld p2conl,#" + v.P2CONL + "b",
      ";=====t0=====",
      "    ld t0data,#" + v.T0DataText,
      "    ld t0con,#" + v.T0CON + "b",
      ";=====pwm=====",
      "    ld pwmdata,#" + v.PwmDataText,
      "    ld pwmcon,#" + v.PWMCON + "b",
      ";=====adc=====",
      "    ld adcon,#" + v.ADCON + "b",
      ";=====bt=====",
      "    ld btcon,#" + v.BTCON + "b",
      "    ei",
      ";=====主程序=====",
      "main:",
      "",
      "    jp main",
      ";=====中断=====",
      "int_9454:",
      "    push flags",
      "",
      "int_exit:         ;中断退出",
      "    pop flags",
      "    iret",
      "",
      "    .end",
      "",
      ";=====程序结束=====",
  };
  // Guards against a lost comma, which would silently join two neighbouring literals into one line
  // and leave 71.
  static_assert(std::size(lines) == 72);
  return JoinLines(lines);
}

// Expects values derived for Target::C. FreqText, LvrText and OscSelect are pasted unconverted, so
// a bad text in one of them does not throw. As in the assembly program, BTCON gets a fixed value
// first and the chosen one at the end of InitMCU, which main runs between DI and EI.
std::string ComposeCProgram(const RegisterValues& v) {
  // A braced list is evaluated in order, so a failing conversion names the first bad text
  // in line order, and no text is returned.
  const std::string lines[]{
      "//======================",
      "//MCU:S3F9454",
      "//系统晶振:" + v.FreqText + "Hz",
      "//======================",
      "#include <ioS3C9454.h>",
      "//========宏定义========",
      "#define uchar unsigned char",
      "#define uint unsigned int",
      "",
      "#define NOP asm(\"NOP\")",
      "#define DI asm(\"DI\")",
      "#define EI asm(\"EI\")",
      "//========SMART OPTION========",
      "__root const uchar SmartOption[4] @ 0x003C ={0x00,0x00,0x" + v.LvrText + ",0x0" +
          v.OscSelect + "};",
      "",
      "void InitMCU(void)",
      "{",
      "    SP=0xC0;",
      "    BTCON=0xA3;",
      "    CLKCON=0x" + HexOfBits(v.CLKCON) + ";",
      "    P0=0x" + HexOfBits(v.P0Text) + ";",
      "    P1=0x" + HexOfBits(v.P1Text) + ";",
      "    P2=0x" + HexOfBits(v.P2Text) + ";",
      "    P0CONH=0x" + HexOfBits(v.P0CONH) + ";",
      "    P0CONL=0x" + HexOfBits(v.P0CONL) + ";",
      "    P0PND=0x" + HexOfBits(v.P0PND) + ";",
      "    P1CON=0x" + HexOfBits(v.P1CON) + ";",
      "    P2CONH=0x" + HexOfBits(v.P2CONH) + ";",
      "    P2CONL=0x" + HexOfBits(v.P2CONL) + ";",
      "    T0DATA=0x" + HexOfCount(v.T0DataText) + ";",
      "    T0CON=0x" + HexOfBits(v.T0CON) + ";",
      "    PWMDATA=0x" + HexOfCount(v.PwmDataText) + ";",
      "    PWMCON=0x" + HexOfBits(v.PWMCON) + ";",
      "    ADCON=0x" + HexOfBits(v.ADCON) + ";",
      "    BTCON=0x" + HexOfBits(v.BTCON) + ";",
      "}",
      "//======================",
      "void main(void)",
      "{",
      "    DI;",
      "    InitMCU();",
      "    EI;",
      "    while(1)",
      "    {",
      "     //主程序",
      "    }",
      "}//======================",
      "#pragma vector=0x00",
      "__interrupt void int_9454()",
      "{",
      "    //中断服务程序",
      "}",
  };
  // Counts array elements, not source lines: the SmartOption entry spans two source lines but is a
  // single element.
  static_assert(std::size(lines) == 52);
  return JoinLines(lines);
}

}  // namespace pinloom::codegen
