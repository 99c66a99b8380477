#include "K2Node_AddComponentByClass.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AddComponentByClass, UK2Node_ConstructObjectFromClass, {})

/** The names of the attachment inputs, those of the actor's AddComponentByClass. */
struct FK2Node_AddComponentByClassHelper
{
	static const FName ManualAttachmentPinName;
	static const FName TransformPinName;
};

const FName FK2Node_AddComponentByClassHelper::ManualAttachmentPinName(TEXT("bManualAttachment"));
const FName FK2Node_AddComponentByClassHelper::TransformPinName(TEXT("RelativeTransform"));

void UK2Node_AddComponentByClass::AllocateDefaultPins()
{
	// The Target and attachment inputs are those of a call of the actor's function: its types, names and labels, but
	// not its flags (a plain transform, no default, the target shown).
	UK2Node_CallFunction* AddComponentCall = NewObject<UK2Node_CallFunction>(GetGraph());
	AddComponentCall->SetFromFunction(AActor::StaticClass()->FindFunctionByName(TEXT("AddComponentByClass")));
	AddComponentCall->AllocateDefaultPins();
	auto CreatePinCopy = [this](const UEdGraphPin* ProtoPin)
	{
		FCreatePinParams PinParams;
		PinParams.ContainerType = ProtoPin->PinType.ContainerType;
		PinParams.ValueTerminalType = ProtoPin->PinType.PinValueType;
		UEdGraphPin* Pin = CreatePin(ProtoPin->Direction, ProtoPin->PinType.PinCategory, ProtoPin->PinType.PinSubCategory,
			ProtoPin->PinType.PinSubCategoryObject.Get(), ProtoPin->PinName, PinParams);
		Pin->PinToolTip = ProtoPin->PinToolTip;
		Pin->PinFriendlyName = ProtoPin->PinFriendlyName;
	};
	CreatePinCopy(AddComponentCall->FindPinChecked(UEdGraphSchema_K2::PN_Self, EGPD_Input));

	Super::AllocateDefaultPins();
	UEdGraphPin* ExecPin = GetExecPin();
	Pins.Remove(ExecPin);
	Pins.Insert(ExecPin, 0);

	CreatePinCopy(AddComponentCall->FindPinChecked(FK2Node_AddComponentByClassHelper::ManualAttachmentPinName));
	CreatePinCopy(AddComponentCall->FindPinChecked(FK2Node_AddComponentByClassHelper::TransformPinName));
	AddComponentCall->DestroyNode();

	SetSceneComponentPinsHidden(true);
	// The stand-in makes a chosen class's pins with the others (the editor adds them after, the same order).
	CreatePinsForClass(GetClassToSpawn(), nullptr);
}

FText UK2Node_AddComponentByClass::GetBaseNodeTitle() const
{
	return FText::FromString(TEXT("Add Component by Class"));
}

FText UK2Node_AddComponentByClass::GetDefaultNodeTitle() const
{
	return GetBaseNodeTitle();
}

FText UK2Node_AddComponentByClass::GetNodeTitleFormat() const
{
	return FText::FromString(TEXT("Add {ClassName}"));
}

UClass* UK2Node_AddComponentByClass::GetClassPinBaseClass() const
{
	return UActorComponent::StaticClass();
}

void UK2Node_AddComponentByClass::SetSceneComponentPinsHidden(const bool bHidden)
{
	GetManualAttachmentPin()->bHidden = bHidden;
	GetRelativeTransformPin()->bHidden = bHidden;
}

void UK2Node_AddComponentByClass::PinDefaultValueChanged(UEdGraphPin* ChangedPin)
{
	if (ChangedPin && ChangedPin->PinName == ClassPinName)
	{
		SetSceneComponentPinsHidden(true);
	}
	Super::PinDefaultValueChanged(ChangedPin);
	// The editor makes the class's pins again here, which shows the attachment inputs for a scene component; the
	// stand-in's base keeps the pins until the node is made again, so they follow the chosen class now.
	if (ChangedPin && ChangedPin->PinName == ClassPinName)
	{
		SetSceneComponentPinsHidden(!IsSceneComponent());
	}
}

void UK2Node_AddComponentByClass::CreatePinsForClass(UClass* InClass, TArray<UEdGraphPin*>* OutClassPins)
{
	Super::CreatePinsForClass(InClass, OutClassPins);
	SetSceneComponentPinsHidden(!(InClass && InClass->IsChildOf<USceneComponent>()));
}

UEdGraphPin* UK2Node_AddComponentByClass::GetRelativeTransformPin() const
{
	return FindPinChecked(FK2Node_AddComponentByClassHelper::TransformPinName);
}

UEdGraphPin* UK2Node_AddComponentByClass::GetManualAttachmentPin() const
{
	return FindPinChecked(FK2Node_AddComponentByClassHelper::ManualAttachmentPinName);
}

bool UK2Node_AddComponentByClass::IsSceneComponent() const
{
	const UEdGraphPin* SpawnClassPin = GetClassPin();
	const UClass* SpawnClass = SpawnClassPin ? Cast<UClass>(SpawnClassPin->DefaultObject) : nullptr;
	return SpawnClass && SpawnClass->IsChildOf<USceneComponent>();
}
