// verification.cpp: the verification list, its flags, and the rule that confirms it.
#include "sim/verification.h"
#include "sim/run.h"

// ---- state ----------------------------------------------------------------------------
VerifyEntry VerifyList[10];
bool VerifyActive, VerifyOk;

// ---- operations -----------------------------------------------------------------------
void CheckVerification()
{
    VerifyOk = false;
    if (!SimRequested)
        return;
    for (const VerifyEntry &v : VerifyList) {
        if (v.name.len == 0)
            continue;
        if (v.expected != v.actual) {
            VerifyOk = false;
            return;
        }
        VerifyOk = true;
    }
}
