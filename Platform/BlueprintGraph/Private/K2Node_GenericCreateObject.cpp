#include "K2Node_GenericCreateObject.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GenericCreateObject, UK2Node_ConstructObjectFromClass, {})

void UK2Node_GenericCreateObject::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	CreatePinsForClass(GetClassToSpawn());
}

FText UK2Node_GenericCreateObject::GetTooltipText() const
{
	return FText::FromString(TEXT("Attempts to spawn a new object"));
}

FText UK2Node_GenericCreateObject::GetKeywords() const
{
	return FText::FromString(TEXT("Create New"));
}

FText UK2Node_GenericCreateObject::GetMenuCategory() const
{
	return FText::FromString(TEXT("Game"));
}

void UK2Node_GenericCreateObject::EarlyValidation(FCompilerResultsLog& MessageLog) const
{
	Super::EarlyValidation(MessageLog);
	// Only a node with no class at all is refused here; which classes may be constructed is left to the class's metadata.
	const UClass* ClassToSpawn = GetClassToSpawn();
	if (!ClassToSpawn)
	{
		MessageLog.Error(*FString::Printf(TEXT("Cannot construct objects of type '%s' in @@"), *GetPathNameSafe(ClassToSpawn)), this);
	}
}
