#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

struct FEdGraphPinType;

/** The class a Blueprint generates ("<Name>_C"); ClassGeneratedBy is the Blueprint. */
class UBlueprintGeneratedClass : public UClass
{
	DECLARE_CLASS_INTRINSIC(UBlueprintGeneratedClass, UClass, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlueprintGeneratedClass() = default;

	/** The Blueprint's generated class, which nodes refer to its members by, for it and its skeleton. */
	ENGINE_API virtual UClass* GetAuthoritativeClass() override;

	/**
	 * Makes the property a Blueprint variable, parameter or pin of type PinType stands for (in the engine the
	 * Blueprint compiler's job); null for types that have no property (exec, wildcard, containers of delegates).
	 * A delegate's signature comes from the pin type's member reference; it stays null while that function
	 * does not exist yet (an event dispatcher's signature is made with the class's functions).
	 */
	ORLIX_STANDIN_API static FProperty* CreatePropertyForPinType(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags);

private:
	static FProperty* CreateDelegateProperty(FFieldVariant Owner, FName Name, const FEdGraphPinType& PinType, EPropertyFlags Flags);
};
