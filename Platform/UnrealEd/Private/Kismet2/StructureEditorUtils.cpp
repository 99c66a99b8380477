/*
 * Edits user-defined structures and turns their member descriptions into properties. The
 * descriptions in the editor data are the source; the properties and DefaultValueTexts are derived
 * from them. An edit changes a description first, then brings the structure in line: by
 * UpdateLastMember when only the last member is affected, by CompileStructure otherwise, or in the
 * default texts alone for a new default. Before a member is added or compiled, its type is checked
 * so that a structure never comes to hold itself by value.
 */
#include "Kismet2/StructureEditorUtils.h"

#include "EdGraphSchema_K2.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/UserDefinedStruct.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

DEFINE_LOG_CATEGORY_STATIC(LogBlueprint, Log, All);

namespace
{
	UUserDefinedStructEditorData* StructureEditorData(UUserDefinedStruct* Struct)
	{
		return Struct ? Cast<UUserDefinedStructEditorData>(Struct->EditorData.Get()) : nullptr;
	}

	// The result points into the description array itself, so it must not be used after a member
	// is added or removed. RenameVariable also compares it with the address of the last element.
	FStructVariableDescription* FindStructVariable(UUserDefinedStruct* Struct, const FGuid& VarGuid)
	{
		for (FStructVariableDescription& Description : FStructureEditorUtils::GetVarDesc(Struct))
		{
			if (Description.VarGuid == VarGuid)
			{
				return &Description;
			}
		}
		return nullptr;
	}

	bool IsStructVariableNameTaken(UUserDefinedStruct* Struct, const FString& Name)
	{
		// Names compare without regard to case, as name objects do; a name never made is no member's.
		const FName Wanted(*Name, FNAME_Find);
		if (Wanted.IsNone())
		{
			return false;
		}
		for (const FStructVariableDescription& Description : FStructureEditorUtils::GetVarDesc(Struct))
		{
			if (Description.VarName == Wanted)
			{
				return true;
			}
		}
		return false;
	}

	FProperty* CreateMemberProperty(UUserDefinedStruct* Struct, const FStructVariableDescription& Description)
	{
		return UBlueprintGeneratedClass::CreatePropertyForPinType(Struct, Description.VarName, Description.PinType, CPF_Edit | CPF_BlueprintVisible);
	}

	/**
	 * The structure as CompileStructure makes it after one member was added at the end or after the last member was
	 * renamed, made without rebuilding the other members: a structure built member by member would otherwise rebuild
	 * (and keep the retired copies of) every member each time. False when the change is not of that kind.
	 */
	bool UpdateLastMember(UUserDefinedStruct* Struct, bool bAdded)
	{
		const TArray<FStructVariableDescription>& Descriptions = FStructureEditorUtils::GetVarDesc(Struct);
		TArray<FProperty*> Members;
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			Members.Add(static_cast<FProperty*>(Field));
		}
		// Kept counts the members before the last. With three descriptions it is 2: after an add
		// the structure must still have 2 properties, after a rename 3. If CompileStructure left a
		// member out, the counts differ and the caller falls back to a full rebuild.
		const int32 Kept = Descriptions.Num() - 1;
		if (Descriptions.IsEmpty() || Members.Num() != Kept + (bAdded ? 0 : 1))
		{
			return false;
		}
		for (int32 Index = 0; Index < Kept; ++Index)
		{
			// The earlier members must match their descriptions by name and position, or the short
			// way would keep properties that no longer fit.
			if (Members[Index]->GetFName() != Descriptions[Index].VarName)
			{
				return false;
			}
		}
		// Made before anything is taken apart, so that a type that yields no property leaves the
		// structure untouched for the full rebuild.
		FProperty* Made = CreateMemberProperty(Struct, Descriptions.Last());
		if (!Made)
		{
			return false;
		}
		if (!bAdded)
		{
			// Only the last member goes to the retired ones; the others are linked again in their order.
			FProperty* Replaced = Members.Pop();
			// The old name can only be read from the property, as RenameVariable has already
			// overwritten it in the description. It is needed below to drop the default text
			// stored under it.
			const FName ReplacedName = Replaced->GetFName();
			// Replaced was the end of the chain, so with it as the head the call below finds this
			// one property and leaves the others alone.
			Struct->ChildProperties = Replaced;
			Struct->DestroyChildPropertiesAndResetPropertyLinks();
			for (FProperty* Member : Members)
			{
				Struct->AddCppProperty(Member);
			}
			Struct->DefaultValueTexts.Remove(ReplacedName);
		}
		Struct->AddCppProperty(Made);
		if (!Descriptions.Last().DefaultValue.IsEmpty())
		{
			Struct->DefaultValueTexts.Add(Descriptions.Last().VarName, Descriptions.Last().DefaultValue);
		}
		// Linking comes last because it lays out the members, and the layout must include the new
		// property.
		Struct->Link(true);
		return true;
	}
}

FStructureEditorUtils::EStructureError FStructureEditorUtils::IsStructureValid(const UScriptStruct* Struct, const UStruct* RecursionParent, FString* OutMsg)
{
	check(Struct);
	// A top-level call passes no parent, so this can only match further down, or when the caller
	// names the structure the member is meant for.
	if (Struct == RecursionParent)
	{
		if (OutMsg)
		{
			*OutMsg = FString::Printf(TEXT("Recursion: a structure cannot hold itself, nor a member structure that holds it. Struct '%s', recursive parent '%s'"),
				*Struct->GetFullName(), *RecursionParent->GetFullName());
		}
		return Recursion;
	}
	// Structures that are not user-defined are accepted without a look at their members.
	if (!Cast<const UUserDefinedStruct>(Struct))
	{
		return Ok;
	}
	// Only a structure held by value (alone or as an array's element) makes the value hold itself.
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		const FStructProperty* Member = CastField<FStructProperty>(*It);
		if (const FArrayProperty* Array = Member ? nullptr : CastField<FArrayProperty>(*It))
		{
			Member = CastField<FStructProperty>(Array->Inner);
		}
		if (!Member || !Member->Struct)
		{
			continue;
		}
		FString InnerMsg;
		// The first structure asked about stays the parent all the way down. If A holds B and B
		// holds an array of A, the check of A goes to B with parent A, then to A with parent A,
		// and returns Recursion.
		const EStructureError Result = IsStructureValid(Member->Struct, RecursionParent ? RecursionParent : Struct, OutMsg ? &InnerMsg : nullptr);
		if (Result != Ok)
		{
			if (OutMsg)
			{
				*OutMsg = FString::Printf(TEXT("Struct '%s' Property '%s' Error ( %s )"), *Struct->GetFullName(), *Member->GetName(), *InnerMsg);
			}
			return Result;
		}
	}
	return Ok;
}

bool FStructureEditorUtils::CanHaveAMemberVariableOfType(const UUserDefinedStruct* Struct, const FEdGraphPinType& VarType, FString* OutMsg)
{
	// A struct type is only checked when both Struct and the type's object are there; without
	// either it is accepted.
	if (VarType.PinCategory == UEdGraphSchema_K2::PC_Struct && Struct)
	{
		if (const UObject* TypeObject = VarType.PinSubCategoryObject.Get())
		{
			const UScriptStruct* MemberStruct = Cast<const UScriptStruct>(TypeObject);
			if (!MemberStruct)
			{
				if (OutMsg)
				{
					*OutMsg = TEXT("Incorrect struct type in a structure member variable.");
				}
				return false;
			}
			// The member's type is searched for Struct, so adding A to A fails at once, and adding
			// B to A fails if B holds A at some depth.
			return IsStructureValid(MemberStruct, Struct, OutMsg) == Ok;
		}
	}
	else if (VarType.PinCategory == UEdGraphSchema_K2::PC_Exec || VarType.PinCategory == UEdGraphSchema_K2::PC_Wildcard
		|| VarType.PinCategory == UEdGraphSchema_K2::PC_MCDelegate || VarType.PinCategory == UEdGraphSchema_K2::PC_Delegate)
	{
		if (OutMsg)
		{
			*OutMsg = TEXT("Incorrect type for a structure member variable.");
		}
		return false;
	}
	return true;
}

UUserDefinedStruct* FStructureEditorUtils::CreateUserDefinedStruct(UObject* InParent, FName Name, EObjectFlags Flags)
{
	UUserDefinedStruct* Struct = NewObject<UUserDefinedStruct>(InParent, UUserDefinedStruct::StaticClass(), Name, Flags | RF_Transactional);
	// The editor data must exist before the first AddVariable, which returns false without it.
	Struct->EditorData = NewObject<UUserDefinedStructEditorData>(Struct, UUserDefinedStructEditorData::StaticClass(), NAME_None, RF_Transactional);
	Struct->Guid = FGuid::NewGuid();
	// The editor gives every new structure one member, so that it is never empty.
	AddVariable(Struct, FEdGraphPinType(UEdGraphSchema_K2::PC_Boolean, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()));
	return Struct;
}

bool FStructureEditorUtils::AddVariable(UUserDefinedStruct* Struct, const FEdGraphPinType& VarType)
{
	UUserDefinedStructEditorData* EditorData = StructureEditorData(Struct);
	if (!EditorData || VarType.PinCategory.IsNone())
	{
		return false;
	}
	FString ErrorMessage;
	if (!CanHaveAMemberVariableOfType(Struct, VarType, &ErrorMessage))
	{
		UE_LOG(LogBlueprint, Warning, TEXT("%s"), *ErrorMessage);
		return false;
	}
	FString Name;
	// Takes the lowest free number: with MemberVar_0 and MemberVar_2 present, the new member is
	// MemberVar_1.
	for (int32 Suffix = 0;; ++Suffix)
	{
		Name = FString::Printf(TEXT("MemberVar_%d"), Suffix);
		if (!IsStructVariableNameTaken(Struct, Name))
		{
			break;
		}
	}
	// Modify is called before the change so that the transaction records the state an undo returns
	// to.
	Struct->Modify();
	EditorData->Modify();
	FStructVariableDescription Description;
	Description.VarName = FName(*Name);
	Description.FriendlyName = Name;
	// The Guid is what callers identify a member by, and it stays the same when the member is
	// renamed.
	Description.VarGuid = FGuid::NewGuid();
	Description.PinType = VarType;
	EditorData->VariablesDescriptions.Add(Description);
	if (!UpdateLastMember(Struct, true))
	{
		CompileStructure(Struct);
	}
	return true;
}

TArray<FStructVariableDescription>& FStructureEditorUtils::GetVarDesc(UUserDefinedStruct* Struct)
{
	static TArray<FStructVariableDescription> NoDescriptions;
	UUserDefinedStructEditorData* EditorData = StructureEditorData(Struct);
	// Callers get a reference they can write through, so the shared empty array is cleared on each
	// call; nothing added to it for one structure shows up for another.
	NoDescriptions.Reset();
	return EditorData ? EditorData->VariablesDescriptions : NoDescriptions;
}

bool FStructureEditorUtils::RenameVariable(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDisplayNameStr)
{
	FStructVariableDescription* Description = FindStructVariable(Struct, VarGuid);
	// A name in use is refused unless it is this member's own in other letter case: speed may
	// become Speed, though the lookup, which ignores case, finds it taken.
	if (!Description || NewDisplayNameStr.IsEmpty() || !FName::IsValidXName(NewDisplayNameStr, INVALID_OBJECTNAME_CHARACTERS)
		|| (IsStructVariableNameTaken(Struct, NewDisplayNameStr) && !Description->VarName.ToString().Equals(NewDisplayNameStr, ESearchCase::IgnoreCase)))
	{
		return false;
	}
	Struct->Modify();
	Description->VarName = FName(*NewDisplayNameStr);
	Description->FriendlyName = NewDisplayNameStr;
	// Renaming a member before the last one always takes the full rebuild, since UpdateLastMember
	// can replace only the end of the chain.
	if (Description != &GetVarDesc(Struct).Last() || !UpdateLastMember(Struct, false))
	{
		CompileStructure(Struct);
	}
	return true;
}

bool FStructureEditorUtils::ChangeVariableDefaultValue(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDefaultValue)
{
	FStructVariableDescription* Description = FindStructVariable(Struct, VarGuid);
	if (!Description)
	{
		return false;
	}
	Struct->Modify();
	Description->DefaultValue = NewDefaultValue;
	// The members stay as they are; only the default the structure gives this one changes.
	if (NewDefaultValue.IsEmpty())
	{
		Struct->DefaultValueTexts.Remove(Description->VarName);
	}
	else if (Struct->FindPropertyByName(Description->VarName))
	{
		// Stored only if the member has a property, as CompileStructure may have left it out. The
		// description keeps the value either way, and a later rebuild reads it from there.
		Struct->DefaultValueTexts.Add(Description->VarName, NewDefaultValue);
	}
	return true;
}

void FStructureEditorUtils::CompileStructure(UUserDefinedStruct* Struct)
{
	if (!Struct)
	{
		return;
	}
	Struct->DestroyChildPropertiesAndResetPropertyLinks();
	// Cleared along with the properties, because the texts are keyed by member name and one under
	// a former name would otherwise remain.
	Struct->DefaultValueTexts.Reset();
	for (const FStructVariableDescription& Description : GetVarDesc(Struct))
	{
		// A member the structure may not have (a saved structure that holds itself) is left out, so that a value of
		// the structure stays finite.
		FString ErrorMessage;
		if (!CanHaveAMemberVariableOfType(Struct, Description.PinType, &ErrorMessage))
		{
			UE_LOG(LogBlueprint, Error, TEXT("Structure: %s Error: %s"), *Struct->GetFullName(), *ErrorMessage);
			continue;
		}
		FProperty* Property = UBlueprintGeneratedClass::CreatePropertyForPinType(Struct, Description.VarName, Description.PinType, CPF_Edit | CPF_BlueprintVisible);
		if (!Property)
		{
			// A type that yields no property is skipped as well. Its description stays, so the
			// structure can have fewer properties than descriptions.
			continue;
		}
		Struct->AddCppProperty(Property);
		if (!Description.DefaultValue.IsEmpty())
		{
			Struct->DefaultValueTexts.Add(Description.VarName, Description.DefaultValue);
		}
	}
	Struct->Link(true);
}
