#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"

/**
 * A structure defined in the editor as an asset; its members live in its editor data and become properties when
 * compiled. A saved structure keeps its editor data and GUID; loading compiles the members again.
 */
class UUserDefinedStruct : public UScriptStruct
{
	DECLARE_CLASS_INTRINSIC(UUserDefinedStruct, UScriptStruct, CLASS_Native, TEXT("/Script/Engine"), COREUOBJECT_API)

public:
	UUserDefinedStruct() = default;

	COREUOBJECT_API void PostLoad() override;

	/** The editor's description of the members (a UUserDefinedStructEditorData). */
	TObjectPtr<UObject> EditorData;
	FGuid Guid;
};
