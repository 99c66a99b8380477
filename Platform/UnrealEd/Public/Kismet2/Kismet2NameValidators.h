#pragma once

#include "CoreMinimal.h"

class UBlueprint;
class UStruct;

/** Characters a Blueprint member name may not contain. */
#define UE_BLUEPRINT_INVALID_NAME_CHARACTERS TEXT("\"',/.:|&!~\n\r\t@#(){}[]=;^%$`")

enum class EValidatorResult
{
	Ok,
	EmptyName,
	/** Another member, graph, component or inherited member already has the name. */
	AlreadyInUse,
	/** The name was left as it was (the validator itself answers Ok for the name being renamed from). */
	ExistingName,
	TooLong,
	/** A local variable of the scope already has the name. */
	LocallyInUse,
	ContainsInvalidCharacters,
};

class INameValidatorInterface
{
public:
	virtual ~INameValidatorInterface() = default;
	virtual EValidatorResult IsValid(const FName& Name, bool bOriginal = false) = 0;
	virtual EValidatorResult IsValid(const FString& Name, bool bOriginal = false) = 0;
	/** The editor's message for a refused name. */
	UNREALED_API static FText GetErrorText(const FString& Name, EValidatorResult ErrorCode);
};

/**
 * Decides whether a name may become a new member (variable, function, macro, event, component) of a Blueprint:
 * no longer than the maximum, none of the refused characters, held by no member, graph, component or inherited
 * member. The Blueprint is required. The name being renamed from (InExistingName) is valid.
 */
class FKismetNameValidator : public INameValidatorInterface
{
public:
	UNREALED_API explicit FKismetNameValidator(const UBlueprint* Blueprint, FName InExistingName = NAME_None, const UStruct* InScope = nullptr);

	/** The longest name a member may have, in characters. */
	UNREALED_API static int32 GetMaximumNameLength();

	UNREALED_API virtual EValidatorResult IsValid(const FName& Name, bool bOriginal = false) override;
	UNREALED_API virtual EValidatorResult IsValid(const FString& Name, bool bOriginal = false) override;

private:
	const UBlueprint* BlueprintObject;
	FName ExistingName;
	const UStruct* Scope;
	/** The names of the Blueprint's variables, graphs and components when the validator was made. */
	TSet<FName> Names;
};
