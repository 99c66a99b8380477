#include "Application/SlateApplicationBase.h"

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;

FSlateApplicationBase& FSlateApplicationBase::Get()
{
	check(CurrentBaseApplication);
	return *CurrentBaseApplication;
}
