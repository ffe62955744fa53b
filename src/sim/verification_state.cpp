// verification_state.cpp: the verification list and its flags.
#include "sim/verification.h"

VerifyEntry VerifyList[10];
bool VerifyActive, VerifyOk;
