// Latent nodes built on a proxy object made by a factory function.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "FunctionParameterPins.h"
#include "K2Node_AsyncAction.h"
#include "K2Node_BaseAsyncTask.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_BaseAsyncTask, UK2Node, {
	AddNativeProperty(Class, TEXT("ProxyFactoryFunctionName"), &UK2Node_BaseAsyncTask::ProxyFactoryFunctionName);
	AddNativeProperty(Class, TEXT("ProxyFactoryClass"), &UK2Node_BaseAsyncTask::ProxyFactoryClass);
	AddNativeProperty(Class, TEXT("ProxyClass"), &UK2Node_BaseAsyncTask::ProxyClass);
	AddNativeProperty(Class, TEXT("ProxyActivateFunctionName"), &UK2Node_BaseAsyncTask::ProxyActivateFunctionName);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AsyncAction, UK2Node_BaseAsyncTask, {})

namespace
{
	/** Whether the proxy class or one of its supers carries that metadata. */
	bool AsyncProxyHasMetaData(const UClass* ProxyClass, const TCHAR* Key)
	{
		for (const UStruct* Struct = ProxyClass; Struct; Struct = Struct->GetSuperStruct())
		{
			if (Struct->HasMetaData(Key))
			{
				return true;
			}
		}
		return false;
	}

	/** The first non-empty value of that metadata on the proxy class or its supers. */
	FString AsyncProxyMetaData(const UClass* ProxyClass, const TCHAR* Key)
	{
		for (const UStruct* Struct = ProxyClass; Struct; Struct = Struct->GetSuperStruct())
		{
			if (const FString& Value = Struct->GetMetaData(Key); !Value.IsEmpty())
			{
				return Value;
			}
		}
		return FString();
	}

	/** A parameter the node takes as an input: passed by value, or by reference. */
	bool IsAsyncInputParam(const FProperty* Param)
	{
		return !Param->HasAnyPropertyFlags(CPF_OutParm) || Param->HasAnyPropertyFlags(CPF_ReferenceParm);
	}
}

UFunction* UK2Node_BaseAsyncTask::GetFactoryFunction() const
{
	return ProxyFactoryClass ? ProxyFactoryClass->FindFunctionByName(ProxyFactoryFunctionName) : nullptr;
}

void UK2Node_BaseAsyncTask::AllocateDefaultPins()
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);

	// The proxy's class may hide "then" (and the factory's outputs with it) or hand the proxy itself out.
	const bool bHideThen = AsyncProxyHasMetaData(ProxyClass, TEXT("HideThen"));
	if (!bHideThen)
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	}
	if (AsyncProxyHasMetaData(ProxyClass, TEXT("ExposedAsyncProxy")))
	{
		UEdGraphPin* ProxyPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Object, ProxyClass, TEXT("AsyncTaskProxy"));
		if (const FString DisplayName = AsyncProxyMetaData(ProxyClass, TEXT("ExposedAsyncProxy")); !DisplayName.IsEmpty())
		{
			ProxyPin->PinFriendlyName = FText::FromString(DisplayName);
		}
	}

	// The factory's own outputs (its return value is the proxy) come out with "then".
	const UFunction* Factory = GetFactoryFunction();
	if (Factory && !bHideThen)
	{
		for (TFieldIterator<FProperty> It(Factory); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (!IsAsyncInputParam(*It) && !It->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				UEdGraphPin* Pin = CreatePin(EGPD_Output, NAME_None, It->GetFName());
				Schema->ConvertPropertyToPinType(*It, Pin->PinType);
			}
		}
	}

	// Each event of the proxy is an execution output; the parameters of the first one's signature are data outputs.
	const UFunction* DelegateSignature = nullptr;
	for (TFieldIterator<FProperty> It(ProxyClass); It; ++It)
	{
		if (const FMulticastDelegateProperty* Delegate = CastField<FMulticastDelegateProperty>(*It))
		{
			UEdGraphPin* ExecPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, Delegate->GetFName());
			ExecPin->PinToolTip = Delegate->GetToolTipText().ToString();
			ExecPin->PinFriendlyName = Delegate->GetDisplayNameText();
			DelegateSignature = DelegateSignature ? DelegateSignature : Delegate->SignatureFunction;
		}
	}
	if (DelegateSignature)
	{
		for (TFieldIterator<FProperty> It(DelegateSignature); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (IsAsyncInputParam(*It))
			{
				UEdGraphPin* Pin = CreatePin(EGPD_Output, NAME_None, It->GetFName());
				Schema->ConvertPropertyToPinType(*It, Pin->PinType);
			}
		}
	}

	if (!Factory)
	{
		return;
	}
	// The factory's inputs. Unlike a call node, a parameter the caller must wire keeps a default of its own.
	const TSet<FName> PinsToHide = UE::BlueprintGraph::GetHiddenParameterPins(GetGraph(), Factory);
	for (TFieldIterator<FProperty> It(Factory); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		if (!IsAsyncInputParam(*It))
		{
			continue;
		}
		UEdGraphPin* Pin = CreatePin(EGPD_Input, NAME_None, It->GetFName());
		if (!Schema->ConvertPropertyToPinType(*It, Pin->PinType))
		{
			continue;
		}
		if (const FString& DisplayName = It->GetMetaData(FBlueprintMetadata::MD_DisplayName); !DisplayName.IsEmpty())
		{
			Pin->PinFriendlyName = FText::FromString(DisplayName);
		}
		Pin->bDefaultValueIsIgnored = UE::BlueprintGraph::IsConstReferenceWithoutValue(Pin, Factory, *It);
		Pin->bAdvancedView = It->HasAllPropertyFlags(CPF_AdvancedDisplay);
		if (Pin->bAdvancedView && AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
		{
			AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
		}
		UE::BlueprintGraph::SetParameterPinDefault(Pin, Factory, *It);
		Pin->bHidden = PinsToHide.Contains(Pin->PinName);
	}
}

FText UK2Node_BaseAsyncTask::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Factory = GetFactoryFunction();
	return Factory ? Factory->GetDisplayNameText() : FText::FromString(TEXT("Async Task: Missing Function"));
}

FText UK2Node_BaseAsyncTask::GetTooltipText() const
{
	const UFunction* Factory = GetFactoryFunction();
	const FText FunctionTooltip = Factory ? Factory->GetToolTipText() : FText::GetEmpty();
	return FText::FromString(FunctionTooltip.ToString()
		+ TEXT("\n\nLatent. This node will complete at a later time. Latent nodes can only be placed in event graphs."));
}

bool UK2Node_BaseAsyncTask::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// The node becomes an event bound to the proxy, so it belongs where events do (macros end up there too).
	const UEdGraphSchema* Schema = TargetGraph ? TargetGraph->GetSchema() : nullptr;
	const EGraphType GraphType = Schema ? Schema->GetGraphType(TargetGraph) : GT_Function;
	return (GraphType == GT_Ubergraph || GraphType == GT_Macro) && Super::IsCompatibleWithGraph(TargetGraph);
}

void UK2Node_BaseAsyncTask::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UK2Node_BaseAsyncTask::GetMenuCategory() const
{
	const UFunction* Factory = GetFactoryFunction();
	return Factory ? FText::FromString(Factory->GetMetaData(FBlueprintMetadata::MD_FunctionCategory)) : FText::GetEmpty();
}

UK2Node_AsyncAction::UK2Node_AsyncAction()
{
	ProxyActivateFunctionName = TEXT("Activate");
}

void UK2Node_AsyncAction::InitializeProxyFromFunction(const UFunction* ProxyFunction)
{
	const FObjectProperty* Return = ProxyFunction ? CastField<FObjectProperty>(ProxyFunction->GetReturnProperty()) : nullptr;
	if (ensure(Return))
	{
		ProxyFactoryFunctionName = ProxyFunction->GetFName();
		ProxyFactoryClass = ProxyFunction->GetOwnerClass();
		ProxyClass = Return->PropertyClass;
	}
}

void UK2Node_AsyncAction::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	UClass* ActionBase = FindObject<UClass>(nullptr, TEXT("/Script/Engine.BlueprintAsyncActionBase"));
	if (!ActionBase || !ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	// Every static function of an action class that makes an action (deprecated ones left out, as the editor's
	// settings do by default).
	for (TObjectIterator<UClass> ClassIt; ClassIt; ++ClassIt)
	{
		UClass* Class = *ClassIt;
		if (!Class->IsChildOf(ActionBase) || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists)
			|| Class->HasMetaData(TEXT("HasDedicatedAsyncNode")))
		{
			continue;
		}
		for (TFieldIterator<UFunction> FuncIt(Class, EFieldIteratorFlags::ExcludeSuper); FuncIt; ++FuncIt)
		{
			UFunction* Function = *FuncIt;
			const FObjectProperty* Return = CastField<FObjectProperty>(Function->GetReturnProperty());
			if (!Function->HasAnyFunctionFlags(FUNC_Static) || Function->HasMetaData(TEXT("DeprecatedFunction")) || !Return || !Return->PropertyClass
				|| !Return->PropertyClass->IsChildOf(ActionBase))
			{
				continue;
			}
			const TWeakObjectPtr<UFunction> WeakFunction(Function);
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakFunction](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
				{
					if (const UFunction* Factory = WeakFunction.Get())
					{
						CastChecked<UK2Node_AsyncAction>(NewNode)->InitializeProxyFromFunction(Factory);
					}
				})));
		}
	}
}
