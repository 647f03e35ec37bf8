/*
 * Picks the message implementation: the installed one when set, otherwise one DialogMessages made
 * on first use.
 */
#include "messages.h"

#include "dialogmessages.h"

namespace widgets {

namespace {

Messages *installed = nullptr;

} // namespace

Messages &Messages::current()
{
    static DialogMessages dialogs;
    return installed ? *installed : dialogs;
}

void Messages::install(Messages *messages)
{
    installed = messages;
}

} // namespace widgets
