#pragma once

#include "CoreMinimal.h"

/** Ids of the Blueprint editor's tabs. */
struct KISMET_API FBlueprintEditorTabs
{
	static const FName DetailsID;
	static const FName GraphEditorID;
	static const FName MyBlueprintID;
	static const FName CompilerResultsID;
	static const FName PaletteID;
};
