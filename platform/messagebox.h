#pragma once

#include "core/questions.h"

// Questions answered by the user in a message box.
class MessageBoxQuestions final : public Questions
{
public:
    Answer ask(const Question &question) override;
};
