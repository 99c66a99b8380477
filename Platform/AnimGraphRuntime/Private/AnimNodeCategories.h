#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace UE::AnimGraphRuntime::Private
{
	/** Gives members the editor's categories, which the optional-pin records anim nodes write carry. */
	inline void SetCategories(UScriptStruct* Struct, std::initializer_list<TPair<const TCHAR*, const TCHAR*>> MemberCategories)
	{
		for (const TPair<const TCHAR*, const TCHAR*>& MemberCategory : MemberCategories)
		{
			Struct->FindPropertyByName(MemberCategory.Key)->SetMetaData(TEXT("Category"), MemberCategory.Value);
		}
	}
}
