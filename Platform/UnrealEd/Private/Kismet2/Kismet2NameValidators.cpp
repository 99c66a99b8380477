#include "Kismet2/Kismet2NameValidators.h"

#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"

namespace
{
	/** The engine's limit on the length of a member name, in characters. */
	constexpr int32 KismetMaximumNameLength = 100;

	/** The names a Blueprint's own members hold: its variables, its graphs and its components. */
	TSet<FName> CollectMemberNames(const UBlueprint& Blueprint)
	{
		TSet<FName> Names;
		for (const FBPVariableDescription& Variable : Blueprint.NewVariables)
		{
			Names.Add(Variable.VarName);
		}
		TArray<UEdGraph*> Graphs;
		Blueprint.GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			if (Graph)
			{
				Names.Add(Graph->GetFName());
			}
		}
		if (const USimpleConstructionScript* Script = Blueprint.SimpleConstructionScript)
		{
			for (const USCS_Node* Node : Script->GetAllNodes())
			{
				Names.Add(Node->GetVariableName());
			}
		}
		return Names;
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
	// The member names are gathered from the Blueprint up front: a validator without one has nothing to check against.
	check(BlueprintObject);
	Names = CollectMemberNames(*BlueprintObject);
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
	// A text too long for a name object at all.
	if (Name.Len() >= NAME_SIZE)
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
	// Keeping a member's own name is always allowed.
	if (Name == ExistingName)
	{
		return EValidatorResult::Ok;
	}
	if (Name.ToString().Len() > KismetMaximumNameLength)
	{
		return EValidatorResult::TooLong;
	}
	if (Scope && Scope->FindPropertyByName(Name))
	{
		return EValidatorResult::LocallyInUse;
	}
	// The skeleton class holds the functions the last compile made of the graphs, events included, and the parents'.
	const UClass* Parent = BlueprintObject->ParentClass.Get();
	const UClass* Skeleton = BlueprintObject->SkeletonGeneratedClass;
	if (Names.Contains(Name) || (Parent && (Parent->FindPropertyByName(Name) || Parent->FindFunctionByName(Name)))
		|| (Skeleton && Skeleton->FindFunctionByName(Name))
		|| StaticFindObjectFast(UObject::StaticClass(), const_cast<UBlueprint*>(BlueprintObject), Name))
	{
		return EValidatorResult::AlreadyInUse;
	}
	return EValidatorResult::Ok;
}
