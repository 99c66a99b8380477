#include "Kismet2/EnumEditorUtils.h"

#include "Engine/UserDefinedEnum.h"

namespace
{
	/** The enumerators without the generated _MAX entry. */
	int32 NumUserEnumerators(const UUserDefinedEnum* Enum)
	{
		return FMath::Max(Enum->NumEnums() - 1, 0);
	}

	/**
	 * "NewEnumerator<Index>". The names are made once per process (the editor's operations run on the game thread):
	 * adding an enumerator names every enumerator again, and making each name anew made a long enumeration slow to fill.
	 */
	FName UserEnumeratorName(int32 Index)
	{
		static TArray<FName> Made;
		while (Made.Num() <= Index)
		{
			Made.Add(FName(*FString::Printf(TEXT("NewEnumerator%d"), Made.Num())));
		}
		return Made[Index];
	}

	/** Sets the enumerators to "NewEnumerator<i>" for the first Count values, keeping the display names of those that stay. */
	void SetUserEnumerators(UUserDefinedEnum* Enum, int32 Count)
	{
		TArray<FName> OldNames;
		TArray<TPair<FName, int64>> Names;
		OldNames.Reserve(Count);
		Names.Reserve(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			OldNames.Add(Enum->GetNameByIndex(Index));
			Names.Add(TPair<FName, int64>{UserEnumeratorName(Index), Index});
		}
		Enum->SetEnums(Names, UEnum::ECppForm::Namespaced);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// An enumerator that kept its name kept its display name with it.
			if (OldNames[Index] == Enum->GetNameByIndex(Index))
			{
				continue;
			}
			const FText* Shown = Enum->DisplayNameMap.Find(*Enum->GetNameStringByIndex(Index));
			const FString Text = Shown ? Shown->ToString() : Enum->GetNameStringByIndex(Index);
			Enum->DisplayNameMap.Add(*Enum->GetNameStringByIndex(Index), FText::FromString(Text));
			Enum->SetMetaData(TEXT("DisplayName"), *Text, Index);
		}
	}
}

UEnum* FEnumEditorUtils::CreateUserDefinedEnum(UObject* InParent, FName EnumName, EObjectFlags Flags)
{
	UUserDefinedEnum* Enum = NewObject<UUserDefinedEnum>(InParent, UUserDefinedEnum::StaticClass(), EnumName, Flags | RF_Transactional);
	Enum->CppType = EnumName.ToString();
	SetUserEnumerators(Enum, 1);
	return Enum;
}

void FEnumEditorUtils::AddNewEnumeratorForUserDefinedEnum(UUserDefinedEnum* Enum)
{
	if (Enum)
	{
		Enum->Modify();
		SetUserEnumerators(Enum, NumUserEnumerators(Enum) + 1);
	}
}

bool FEnumEditorUtils::SetEnumeratorDisplayName(UUserDefinedEnum* Enum, int32 EnumeratorIndex, FText NewDisplayName)
{
	if (!Enum || EnumeratorIndex < 0 || EnumeratorIndex >= NumUserEnumerators(Enum) || NewDisplayName.ToString().IsEmpty())
	{
		return false;
	}
	const FString NewText = NewDisplayName.ToString();
	const int32 Count = NumUserEnumerators(Enum);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The display names this editor gave are in the map; an enumerator without one shows its own.
		const FText* Shown = Enum->DisplayNameMap.Find(*Enum->GetNameStringByIndex(Index));
		if (Index != EnumeratorIndex && (Shown ? Shown->ToString() : Enum->GetDisplayNameTextByIndex(Index).ToString()) == NewText)
		{
			return false;
		}
	}
	Enum->Modify();
	Enum->DisplayNameMap.Add(*Enum->GetNameStringByIndex(EnumeratorIndex), NewDisplayName);
	Enum->SetMetaData(TEXT("DisplayName"), *NewDisplayName.ToString(), EnumeratorIndex);
	return true;
}

void FEnumEditorUtils::SetEnumeratorBitflagsTypeState(UUserDefinedEnum* Enum, bool bBitflagsType)
{
	if (!Enum)
	{
		return;
	}
	Enum->Modify();
	if (bBitflagsType)
	{
		Enum->SetMetaData(TEXT("Bitflags"), TEXT(""));
	}
	else
	{
		Enum->RemoveMetaData(FName(TEXT("Bitflags")));
	}
}
