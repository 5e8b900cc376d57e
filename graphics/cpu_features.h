// Processor identification, the MMX check and write-combining of the
// default memory type.
#pragma once

#include <cstdint>

int CpuidPresent();
void CpuidQuery(uint32_t leaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx);
int HasMmx();
int EnableWriteCombining();
int SetWriteCombining();
// Puts the saved default memory type back when write-combining was enabled.
void RestoreWriteCombining();
