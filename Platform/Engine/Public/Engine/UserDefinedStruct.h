#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"

/** A structure defined in the editor as an asset; its members live in its editor data and become properties when compiled. */
class ENGINE_API UUserDefinedStruct : public UScriptStruct
{
	DECLARE_CLASS_INTRINSIC(UUserDefinedStruct, UScriptStruct, CLASS_Native, TEXT("/Script/Engine"))

public:
	UUserDefinedStruct() = default;

	/** The editor's description of the members (a UUserDefinedStructEditorData). */
	TObjectPtr<UObject> EditorData;
	FGuid Guid;
};
