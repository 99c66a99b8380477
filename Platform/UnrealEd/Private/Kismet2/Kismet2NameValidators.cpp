#include "Kismet2/Kismet2NameValidators.h"

#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Kismet2/BlueprintEditorUtils.h"

namespace
{
	/** The engine's limit on the length of a name. */
	constexpr int32 KismetMaximumNameLength = 1024;

	bool IsNameOfBlueprintMember(const UBlueprint* Blueprint, FName Name)
	{
		if (FBlueprintEditorUtils::FindNewVariableIndex(Blueprint, Name) != INDEX_NONE)
		{
			return true;
		}
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		if (Graphs.ContainsByPredicate([Name](const UEdGraph* Graph) { return Graph && Graph->GetFName() == Name; }))
		{
			return true;
		}
		if (Blueprint->SimpleConstructionScript && Blueprint->SimpleConstructionScript->FindSCSNode(Name))
		{
			return true;
		}
		if (const UClass* Parent = Blueprint->ParentClass.Get(); Parent && (Parent->FindPropertyByName(Name) || Parent->FindFunctionByName(Name)))
		{
			return true;
		}
		return StaticFindObjectFast(UObject::StaticClass(), const_cast<UBlueprint*>(Blueprint), Name) != nullptr;
	}
}

FText INameValidatorInterface::GetErrorText(const FString& Name, EValidatorResult ErrorCode)
{
	switch (ErrorCode)
	{
	case EValidatorResult::EmptyName:
		return FText::FromString(TEXT("Name cannot be empty."));
	case EValidatorResult::AlreadyInUse:
		return FText::FromString(FString::Printf(TEXT("\"%s\" is in use by another variable or function!"), *Name));
	case EValidatorResult::ExistingName:
		return FText::FromString(TEXT("Name was left unchanged."));
	case EValidatorResult::TooLong:
		return FText::FromString(FString::Printf(TEXT("Names must have fewer than %d characters!"), KismetMaximumNameLength));
	case EValidatorResult::LocallyInUse:
		return FText::FromString(TEXT("Conflicts with another local variable or function parameter!"));
	case EValidatorResult::ContainsInvalidCharacters:
		return FText::FromString(FString::Printf(TEXT("Name cannot contain any of these characters: %s"), UE_BLUEPRINT_INVALID_NAME_CHARACTERS));
	default:
		return FText::GetEmpty();
	}
}

FKismetNameValidator::FKismetNameValidator(const UBlueprint* Blueprint, FName InExistingName, const UStruct* InScope)
	: BlueprintObject(Blueprint)
	, ExistingName(InExistingName)
	, Scope(InScope)
{
}

int32 FKismetNameValidator::GetMaximumNameLength()
{
	return KismetMaximumNameLength;
}

EValidatorResult FKismetNameValidator::IsValid(const FString& Name, bool bOriginal)
{
	if (Name.IsEmpty())
	{
		return EValidatorResult::EmptyName;
	}
	if (Name.Len() >= GetMaximumNameLength())
	{
		return EValidatorResult::TooLong;
	}
	for (const TCHAR Char : Name)
	{
		if (FCString::Strchr(UE_BLUEPRINT_INVALID_NAME_CHARACTERS, Char))
		{
			return EValidatorResult::ContainsInvalidCharacters;
		}
	}
	return IsValid(FName(*Name), bOriginal);
}

EValidatorResult FKismetNameValidator::IsValid(const FName& Name, bool /*bOriginal*/)
{
	if (Name == NAME_None)
	{
		return EValidatorResult::EmptyName;
	}
	if (Name == ExistingName)
	{
		return EValidatorResult::ExistingName;
	}
	if (Scope && Scope->FindPropertyByName(Name))
	{
		return EValidatorResult::LocallyInUse;
	}
	if (BlueprintObject && IsNameOfBlueprintMember(BlueprintObject, Name))
	{
		return EValidatorResult::AlreadyInUse;
	}
	return EValidatorResult::Ok;
}
