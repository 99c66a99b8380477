/*
 * Builds the node that spawns an actor of a chosen class, on top of the general node that
 * constructs an object from a class. The base class is given AActor as the limit for the class pin
 * and the texts for the title, while AllocateDefaultPins adds the transform, collision, scale and
 * owner inputs, followed by the pins of the chosen class.
 */
#include "K2Node_SpawnActorFromClass.h"
#include "EdGraphSchema_K2.h"
#include "GameFramework/Actor.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_SpawnActorFromClass, UK2Node_ConstructObjectFromClass, {})

UClass* UK2Node_SpawnActorFromClass::GetClassPinBaseClass() const
{
	return AActor::StaticClass();
}

void UK2Node_SpawnActorFromClass::AllocateDefaultPins()
{
	// The base class's pins come first, since the class to spawn is read further down.
	Super::AllocateDefaultPins();
	UScriptStruct* Transform = FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObject.Transform"));
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, Transform, TEXT("SpawnTransform"));

	UEnum* CollisionMethod = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ESpawnActorCollisionHandlingMethod"));
	UEdGraphPin* Collision = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Byte, CollisionMethod, TEXT("CollisionHandlingOverride"));
	// Both enumerations' values are set, not the ones the pins are made with (none), so a pasted value is always kept.
	Collision->DefaultValue = TEXT("Undefined");

	UEnum* ScaleMethod = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ESpawnActorScaleMethod"));
	UEdGraphPin* Scale = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Byte, ScaleMethod, TEXT("TransformScaleMethod"));
	Scale->DefaultValue = TEXT("SelectDefaultAtRuntime");
	Scale->bAdvancedView = true;

	UEdGraphPin* Owner = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, AActor::StaticClass(), TEXT("Owner"));
	Owner->bAdvancedView = true;
	if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
	// Runs last, so the pins that depend on the class follow the fixed ones and change without
	// moving them.
	CreatePinsForClass(GetClassToSpawn());
}

void UK2Node_SpawnActorFromClass::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	// A node the user places scales with the root component; one made again keeps the method it had.
	if (UEdGraphPin* Scale = FindPin(TEXT("TransformScaleMethod"), EGPD_Input))
	{
		// Replaces the "SelectDefaultAtRuntime" set by AllocateDefaultPins, so the pins must exist
		// by now; without the pin nothing happens.
		Scale->DefaultValue = TEXT("MultiplyWithRoot");
	}
}

FText UK2Node_SpawnActorFromClass::GetBaseNodeTitle() const
{
	return FText::FromString(TEXT("Spawn Actor from Class"));
}

FText UK2Node_SpawnActorFromClass::GetDefaultNodeTitle() const
{
	return FText::FromString(TEXT("SpawnActor NONE"));
}

FText UK2Node_SpawnActorFromClass::GetNodeTitleFormat() const
{
	// {ClassName} is a named format argument, so its spelling has to match the one the title is
	// formatted with.
	return FText::FromString(TEXT("SpawnActor {ClassName}"));
}

FText UK2Node_SpawnActorFromClass::GetTooltipText() const
{
	return FText::FromString(TEXT("Attempts to spawn a new Actor with the specified transform"));
}

FText UK2Node_SpawnActorFromClass::GetKeywords() const
{
	return FText::FromString(TEXT("Create"));
}

FText UK2Node_SpawnActorFromClass::GetMenuCategory() const
{
	return FText::FromString(TEXT("Game"));
}
