#pragma once

#include "CoreMinimal.h"

class SWindow;

/** The part of the application that widgets of this module reach: closing windows. The Slate application implements it. */
class SLATECORE_API FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
	static FSlateApplicationBase& Get();

	virtual void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy) = 0;

protected:
	static FSlateApplicationBase* CurrentBaseApplication;
};
