//======================
//MCU:S3F9454
//系统晶振:4000000Hz
//======================
#include <ioS3C9454.h>
//========宏定义========
#define uchar unsigned char
#define uint unsigned int

#define NOP asm("NOP")
#define DI asm("DI")
#define EI asm("EI")
//========SMART OPTION========
__root const uchar SmartOption[4] @ 0x003C ={0x00,0x00,0x00,0x00};

void InitMCU(void)
{
    SP=0xC0;
    BTCON=0xA3;
    CLKCON=0x00;
    P0=0x00;
    P1=0x00;
    P2=0x00;
    P0CONH=0x00;
    P0CONL=0x00;
    P0PND=0x00;
    P1CON=0x0A;
    P2CONH=0x00;
    P2CONL=0x00;
    T0DATA=0x00;
    T0CON=0x00;
    PWMDATA=0x00;
    PWMCON=0x00;
    ADCON=0x00;
    BTCON=0xA0;
}
//======================
void main(void)
{
    DI;
    InitMCU();
    EI;
    while(1)
    {
     //主程序
    }
}//======================
#pragma vector=0x00
__interrupt void int_9454()
{
    //中断服务程序
}
