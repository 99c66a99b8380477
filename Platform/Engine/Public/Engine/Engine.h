#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The engine object; in the editor it is the editor engine (GEditor), which owns the undo buffer. */
class UEngine : public UObject
{
	DECLARE_CLASS_INTRINSIC(UEngine, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UEngine() = default;
};

/** The running engine; the editor engine in the editor, null before start-up. */
extern ENGINE_API UEngine* GEngine;
