/*
 * Runs all three registrations even after a failure, then joins their results.
 */
#include "resources/resources.h"

BOOL ResourcesRegister()
{
    const BOOL menu = ResourcesRegisterMenu();
    const BOOL images = ResourcesRegisterImages();
    const BOOL dialogs = ResourcesRegisterDialogs();
    return menu && images && dialogs;
}
