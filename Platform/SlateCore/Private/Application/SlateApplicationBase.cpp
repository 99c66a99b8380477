/*
 * Defines the shared application pointer, null until something assigns it, which IsInitialized()
 * tests.
 */
#include "Application/SlateApplicationBase.h"

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;
