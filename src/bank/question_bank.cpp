// Placeholder until the bank lands.
#include "bank/question_bank.h"
const std::array<const char*, 28> kStoredBankLines = {"\"*\""};
void rewind(QuestionBank& bank) { bank = QuestionBank{}; }
Question readNext(QuestionBank& bank) { ++bank.line; return Question{"*", {}}; }
