#pragma once

#include "CoreMinimal.h"

class UScriptStruct;

/**
 * The value an input action reports: a Boolean or one, two or three axes, as its action's ValueType says. The
 * stand-in keeps only the type, so that pins and properties can name it.
 */
struct FInputActionValue
{
	ENHANCEDINPUT_API static UScriptStruct* StaticStruct();
};
