/*
 * Reads and edits materials and material instances through static functions that keep no state
 * between calls. Graph edits turn pin names into an output index and an input pointer with the
 * helpers in MaterialEditingConnections, then store the link in the reading input. Parameter reads
 * on an instance walk its parent chain for an override; if none matches, the base material reached
 * by that walk supplies the default held by its parameter expression. No graph edit here calls
 * RecompileMaterial, so a caller can make a batch of edits and recompile once at the end. Bad
 * arguments are answered with null, false, zero or an empty result.
 */
#include "MaterialEditingLibrary.h"
#include "Engine/Texture.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionStaticBoolParameter.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialInstanceConstant.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialShared.h"
#include "RHI.h"
#include "Templates/Casts.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialEditingLibrary, UBlueprintFunctionLibrary, {})

namespace MaterialEditingParameters
{
	/** The first expression of class T in the material whose parameter name is Name. */
	template <typename T>
	const T* FindParameterExpression(const UMaterial* Material, FName Name)
	{
		if (!Material)
		{
			return nullptr;
		}
		for (const UMaterialExpression* Expression : Material->GetExpressions())
		{
			// Cast gives null for a null entry or another class and succeeds for classes derived
			// from T, so one lookup covers a whole family of parameter expressions.
			const T* Parameter = Cast<T>(Expression);
			if (Parameter && Parameter->ParameterName == Name)
			{
				return Parameter;
			}
		}
		return nullptr;
	}

	// Refills OutNames from the expressions of the base material. Overrides stored on an instance
	// are not consulted, so a name that only an instance carries is not listed.
	template <typename T>
	void CollectNames(UMaterialInterface* Interface, TArray<FName>& OutNames)
	{
		// Emptied before the null check, so a call without a material leaves an empty list and not
		// the caller's old names.
		OutNames.Reset();
		const UMaterial* Material = Interface ? Interface->GetBaseMaterial() : nullptr;
		if (!Material)
		{
			return;
		}
		for (const UMaterialExpression* Expression : Material->GetExpressions())
		{
			if (const T* Parameter = Cast<T>(Expression))
			{
				// Several expressions may share one parameter name. Expressions named A, B, A give
				// the list A, B.
				OutNames.AddUnique(Parameter->ParameterName);
			}
		}
	}

	// Builds the key the setters hand to an instance. A global parameter belongs to no layer and
	// gets INDEX_NONE; the other associations address the first layer or blend.
	FMaterialParameterInfo ParameterInfoFor(FName Name, EMaterialParameterAssociation Association)
	{
		FMaterialParameterInfo Info(Name);
		Info.Association = Association;
		Info.Index = Association == EMaterialParameterAssociation::GlobalParameter ? INDEX_NONE : 0;
		return Info;
	}

	/** Walks an instance's parent chain to the first one whose override list has the name; false at the base material. */
	template <typename TValue, typename FListOf>
	const TValue* FindOverride(UMaterialInterface* Start, FName Name, EMaterialParameterAssociation Association, FListOf ListOf, UMaterial*& OutBase)
	{
		// Remembers the links already visited, so a chain that loops back on itself (A's parent is
		// B, B's parent is A) ends the walk and does not hang.
		TSet<const UMaterialInterface*> Seen;
		// Stays null unless the walk reaches the base material, which happens only when no
		// override was found on the way.
		OutBase = nullptr;
		// The nearest link wins. For Child, Parent, Base with the name overridden only in Parent,
		// Child's list is scanned without a match and Parent's entry is returned; with no override
		// in either, OutBase becomes Base and the result is null.
		for (UMaterialInterface* Current = Start; Current && !Seen.Contains(Current); Current = Current->GetParent())
		{
			Seen.Add(Current);
			if (UMaterial* Base = Cast<UMaterial>(Current))
			{
				OutBase = Base;
				return nullptr;
			}
			// Each link below the base must be a UMaterialInstance, because ListOf reads from this
			// pointer directly.
			const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
			for (const TValue& Value : ListOf(Instance))
			{
				if (Value.ParameterInfo.Name == Name && Value.ParameterInfo.Association == Association)
				{
					// Points into the instance's own array, so ListOf must return a reference: a
					// list returned by value would be gone by now. The pointer holds only until
					// that array changes, and the callers read the value at once.
					return &Value;
				}
			}
		}
		return nullptr;
	}
}

int32 UMaterialEditingLibrary::GetNumMaterialExpressions(const UMaterial* Material)
{
	return Material ? Material->GetExpressions().Num() : 0;
}

namespace MaterialEditingConnections
{
	/** The channel an unnamed output of one channel gives ("R", "G", "B" or "A"); empty for any other output. */
	FString SingleChannelName(const FExpressionOutput& Output)
	{
		// One bit per channel, so a single channel gives exactly 1, 2, 4 or 8. An output with only
		// MaskB gives 4 and is "B"; one with MaskR and MaskG gives 3 and falls to the default.
		const int32 Channels = (Output.MaskR ? 1 : 0) | (Output.MaskG ? 2 : 0) | (Output.MaskB ? 4 : 0) | (Output.MaskA ? 8 : 0);
		// A named output is switched on as 0, so its own name is never shadowed by a channel
		// letter.
		switch (Output.OutputName.IsNone() ? Channels : 0)
		{
		case 1: return TEXT("R");
		case 2: return TEXT("G");
		case 4: return TEXT("B");
		case 8: return TEXT("A");
		default: return FString();
		}
	}

	/**
	 * The index of the expression's output of that name (empty: the first output), an unnamed output of one channel
	 * answering to its channel's letter; INDEX_NONE when there is none.
	 */
	int32 FindOutputIndex(UMaterialExpression* Expression, const FString& OutputName)
	{
		const TArray<FExpressionOutput>& Outputs = Expression->GetOutputs();
		if (OutputName.IsEmpty())
		{
			return Outputs.IsEmpty() ? INDEX_NONE : 0;
		}
		for (int32 Index = 0; Index < Outputs.Num(); ++Index)
		{
			// With unnamed outputs RGB, R, G, B in that order, "g" skips index 0, whose mask 7 has
			// no letter, passes "R" and returns 2. Such a multi-channel output can be reached only
			// by the empty name, and only when it is the first.
			const FString Name = Outputs[Index].OutputName.IsNone() ? SingleChannelName(Outputs[Index]) : Outputs[Index].OutputName.ToString();
			if (!Name.IsEmpty() && Name.Equals(OutputName, ESearchCase::IgnoreCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** The expression's input whose pin has that name (empty: its first input); null when there is none. */
	FExpressionInput* FindInput(UMaterialExpression* Expression, const FString& InputName)
	{
		for (int32 Index = 0; Index < Expression->CountInputs(); ++Index)
		{
			FExpressionInput* Input = Expression->GetInput(Index);
			// A call's input is named without the type its pin shows.
			const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(Expression);
			const FName PinName = Call ? Call->GetInputNameWithType(Index, false) : UMaterialGraphNode::GetShortenPinName(Expression->GetInputName(Index));
			// A null input is passed over, so the empty name means the first input that exists.
			// The IsNone test matters because an unset FName prints as "None", and asking for that
			// text would otherwise match an unlabelled pin.
			if (Input && (InputName.IsEmpty() || (!PinName.IsNone() && PinName.ToString().Equals(InputName, ESearchCase::IgnoreCase))))
			{
				return Input;
			}
		}
		return nullptr;
	}
}

UMaterialExpression* UMaterialEditingLibrary::CreateMaterialExpression(UMaterial* Material, TSubclassOf<UMaterialExpression> ExpressionClass, int32 NodePosX,
	int32 NodePosY)
{
	UClass* Class = ExpressionClass.Get();
	// An abstract class passes the IsChildOf test but cannot be instantiated, so it is turned away
	// before NewObject.
	if (!Material || !Class || !Class->IsChildOf(UMaterialExpression::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// The material has to be the outer: ConnectMaterialProperty finds the material of an
	// expression through GetOuter. RF_Transactional lets later Modify calls record the expression
	// for undo.
	UMaterialExpression* Expression = NewObject<UMaterialExpression>(Material, Class, NAME_None, RF_Transactional);
	Expression->Material = Material;
	Expression->MaterialExpressionEditorX = NodePosX;
	Expression->MaterialExpressionEditorY = NodePosY;
	Expression->MaterialExpressionGuid = FGuid::NewGuid();
	Material->Expressions.Add(Expression);
	// The name is checked last, when the expression already knows its material and stands in its
	// list.
	if (Expression->HasAParameterName())
	{
		Expression->ValidateParameterName(false);
	}
	Material->MarkPackageDirty();
	return Expression;
}

void UMaterialEditingLibrary::DeleteMaterialExpression(UMaterial* Material, UMaterialExpression* Expression)
{
	// An expression that is not in this material's list is left untouched, even if it is valid
	// elsewhere.
	if (!Material || !Expression || !Material->Expressions.Contains(Expression))
	{
		return;
	}
	// All readers are unlinked before the expression is marked as garbage, so that no input is
	// left pointing at a dead object.
	for (UMaterialExpression* Other : Material->GetExpressions())
	{
		// The loop condition also skips null entries and the expression being deleted, whose own
		// inputs need no clearing.
		for (int32 Index = 0; Other && Other != Expression && Index < Other->CountInputs(); ++Index)
		{
			FExpressionInput* Input = Other->GetInput(Index);
			if (Input && Input->Expression == Expression)
			{
				// Modify comes before the write, as the transaction has to capture the link as it
				// was.
				Other->Modify();
				Input->Expression = nullptr;
				Input->OutputIndex = 0;
			}
		}
	}
	// Recorded once for both changes that follow: the cleared property inputs and the shorter
	// expression list.
	Material->Modify();
	// Goes through the whole property range; a property the material has no input for gives null
	// and is skipped.
	for (int32 Property = 0; Property < MP_MAX; ++Property)
	{
		FExpressionInput* Input = Material->GetExpressionInputForProperty(EMaterialProperty(Property));
		if (Input && Input->Expression == Expression)
		{
			Input->Expression = nullptr;
			Input->OutputIndex = 0;
		}
	}
	Material->Expressions.Remove(Expression);
	Expression->Modify();
	// From here on the object is left to garbage collection, and callers must drop their pointer
	// to it.
	Expression->MarkAsGarbage();
	Material->MarkPackageDirty();
}

bool UMaterialEditingLibrary::ConnectMaterialProperty(UMaterialExpression* FromExpression, FString FromOutputName, EMaterialProperty Property)
{
	// An expression whose outer is something else, such as a material function, gives null here
	// and makes the call return false.
	UMaterial* Material = FromExpression ? Cast<UMaterial>(FromExpression->GetOuter()) : nullptr;
	FExpressionInput* Input = Material ? Material->GetExpressionInputForProperty(Property) : nullptr;
	// Each failed step above carries through to INDEX_NONE, so the single test below covers a null
	// expression, a wrong outer, a property without input and an unknown output name. Past that
	// test, Input and Material are both known to be set.
	const int32 OutputIndex = Input ? MaterialEditingConnections::FindOutputIndex(FromExpression, FromOutputName) : INDEX_NONE;
	if (OutputIndex == INDEX_NONE)
	{
		return false;
	}
	// An input holds one source, so an earlier link is replaced.
	Input->Connect(OutputIndex, FromExpression);
	Material->MarkPackageDirty();
	return true;
}

bool UMaterialEditingLibrary::ConnectMaterialExpressions(UMaterialExpression* FromExpression, FString FromOutputName, UMaterialExpression* ToExpression,
	FString ToInputName)
{
	if (!FromExpression || !ToExpression)
	{
		return false;
	}
	// Both ends are resolved before anything is written, so a call that fails leaves the existing
	// link as it was.
	const int32 OutputIndex = MaterialEditingConnections::FindOutputIndex(FromExpression, FromOutputName);
	FExpressionInput* Input = MaterialEditingConnections::FindInput(ToExpression, ToInputName);
	if (OutputIndex == INDEX_NONE || !Input)
	{
		return false;
	}
	Input->Connect(OutputIndex, FromExpression);
	// The link is stored in the reading expression, so it is that expression's package that has
	// changed.
	ToExpression->MarkPackageDirty();
	return true;
}

UMaterialExpression* UMaterialEditingLibrary::GetMaterialPropertyInputNode(UMaterial* Material, EMaterialProperty Property)
{
	const FExpressionInput* Input = Material ? Material->GetExpressionInputForProperty(Property) : nullptr;
	return Input ? Input->Expression : nullptr;
}

FString UMaterialEditingLibrary::GetMaterialPropertyInputNodeOutputName(UMaterial* Material, EMaterialProperty Property)
{
	const FExpressionInput* Input = Material ? Material->GetExpressionInputForProperty(Property) : nullptr;
	if (!Input || !Input->Expression)
	{
		return FString();
	}
	const TArray<FExpressionOutput>& Outputs = Input->Expression->GetOutputs();
	// The index is stored apart from the output list, so it is checked against the list before
	// use.
	return Outputs.IsValidIndex(Input->OutputIndex) ? Outputs[Input->OutputIndex].OutputName.ToString() : FString();
}

void UMaterialEditingLibrary::RecompileMaterial(UMaterial* Material)
{
	if (Material)
	{
		Material->ForceRecompileForRendering();
	}
}

FMaterialStatistics UMaterialEditingLibrary::GetStatistics(UMaterialInterface* Material)
{
	FMaterialStatistics Statistics;
	// An instance is answered with the numbers of its base material, not with those of its own
	// static switch settings.
	UMaterial* BaseMaterial = Material ? Material->GetBaseMaterial() : nullptr;
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
	// From 5.7 on the resource is looked up by shader platform, before that by feature level.
	const FMaterialResource* Resource = BaseMaterial ? BaseMaterial->GetMaterialResource(GMaxRHIShaderPlatform) : nullptr;
#else
	const FMaterialResource* Resource = BaseMaterial ? BaseMaterial->GetMaterialResource(GMaxRHIFeatureLevel) : nullptr;
#endif
	// Without a resource every count keeps its initial 0.
	if (!Resource)
	{
		return Statistics;
	}
	const FMaterialShaderStatistics& Compiled = Resource->GetShaderStatistics();
	Statistics.NumVertexShaderInstructions = Compiled.NumVertexShaderInstructions;
	Statistics.NumPixelShaderInstructions = Compiled.NumPixelShaderInstructions;
	Statistics.NumSamplers = Compiled.NumSamplers;
	Statistics.NumVertexTextureSamples = Compiled.NumVertexTextureSamples;
	Statistics.NumPixelTextureSamples = Compiled.NumPixelTextureSamples;
	Statistics.NumVirtualTextureSamples = Compiled.NumVirtualTextureSamples;
	return Statistics;
}

void UMaterialEditingLibrary::GetScalarParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames)
{
	MaterialEditingParameters::CollectNames<UMaterialExpressionScalarParameter>(Material, ParameterNames);
}

void UMaterialEditingLibrary::GetVectorParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames)
{
	MaterialEditingParameters::CollectNames<UMaterialExpressionVectorParameter>(Material, ParameterNames);
}

void UMaterialEditingLibrary::GetTextureParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames)
{
	MaterialEditingParameters::CollectNames<UMaterialExpressionTextureSampleParameter>(Material, ParameterNames);
}

void UMaterialEditingLibrary::GetStaticSwitchParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames)
{
	// In Unreal, static switch parameters derive from the static bool parameter, so this one class
	// collects both.
	MaterialEditingParameters::CollectNames<UMaterialExpressionStaticBoolParameter>(Material, ParameterNames);
}

float UMaterialEditingLibrary::GetMaterialDefaultScalarParameterValue(UMaterial* Material, FName ParameterName)
{
	const auto* Parameter = MaterialEditingParameters::FindParameterExpression<UMaterialExpressionScalarParameter>(Material, ParameterName);
	// A missing parameter reads as 0, just like one whose default is 0; GetScalarParameterNames
	// tells the two apart.
	return Parameter ? Parameter->DefaultValue : 0.0f;
}

FLinearColor UMaterialEditingLibrary::GetMaterialDefaultVectorParameterValue(UMaterial* Material, FName ParameterName)
{
	const auto* Parameter = MaterialEditingParameters::FindParameterExpression<UMaterialExpressionVectorParameter>(Material, ParameterName);
	// Here the fallback for an unknown name has zero alpha too.
	return Parameter ? Parameter->DefaultValue : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

UTexture* UMaterialEditingLibrary::GetMaterialDefaultTextureParameterValue(UMaterial* Material, FName ParameterName)
{
	const auto* Parameter = MaterialEditingParameters::FindParameterExpression<UMaterialExpressionTextureSampleParameter>(Material, ParameterName);
	return Parameter ? Parameter->Texture.Get() : nullptr;
}

bool UMaterialEditingLibrary::GetMaterialDefaultStaticSwitchParameterValue(UMaterial* Material, FName ParameterName)
{
	const auto* Parameter = MaterialEditingParameters::FindParameterExpression<UMaterialExpressionStaticBoolParameter>(Material, ParameterName);
	return Parameter && Parameter->DefaultValue;
}

float UMaterialEditingLibrary::GetMaterialInstanceScalarParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, EMaterialParameterAssociation Association)
{
	UMaterial* Base = nullptr;
	const FScalarParameterValue* Override = MaterialEditingParameters::FindOverride<FScalarParameterValue>(
		Instance, ParameterName, Association, [](const UMaterialInstance* In) -> const auto& { return In->ScalarParameterValues; }, Base);
	// With a base default of 1.0 and a parent override of 0.5, an instance without its own entry
	// gets 0.5; without the parent's entry it gets 1.0. A null instance or a chain that never
	// reaches a material leaves Base null, and the default lookup turns that into 0.
	return Override ? Override->ParameterValue : GetMaterialDefaultScalarParameterValue(Base, ParameterName);
}

FLinearColor UMaterialEditingLibrary::GetMaterialInstanceVectorParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, EMaterialParameterAssociation Association)
{
	UMaterial* Base = nullptr;
	const FVectorParameterValue* Override = MaterialEditingParameters::FindOverride<FVectorParameterValue>(
		Instance, ParameterName, Association, [](const UMaterialInstance* In) -> const auto& { return In->VectorParameterValues; }, Base);
	return Override ? Override->ParameterValue : GetMaterialDefaultVectorParameterValue(Base, ParameterName);
}

UTexture* UMaterialEditingLibrary::GetMaterialInstanceTextureParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, EMaterialParameterAssociation Association)
{
	UMaterial* Base = nullptr;
	const FTextureParameterValue* Override = MaterialEditingParameters::FindOverride<FTextureParameterValue>(
		Instance, ParameterName, Association, [](const UMaterialInstance* In) -> const auto& { return In->TextureParameterValues; }, Base);
	return Override ? Override->ParameterValue.Get() : GetMaterialDefaultTextureParameterValue(Base, ParameterName);
}

bool UMaterialEditingLibrary::GetMaterialInstanceStaticSwitchParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, EMaterialParameterAssociation Association)
{
	// Only overrides whose flag is set count; the others restate the parent.
	TSet<const UMaterialInterface*> Seen;
	// Same walk as FindOverride, written out because the match must also test bOverride, which the
	// other value lists are not asked for.
	for (UMaterialInterface* Current = Instance; Current && !Seen.Contains(Current); Current = Current->GetParent())
	{
		Seen.Add(Current);
		if (UMaterial* Base = Cast<UMaterial>(Current))
		{
			return GetMaterialDefaultStaticSwitchParameterValue(Base, ParameterName);
		}
		for (const FStaticSwitchParameter& Switch : CastChecked<UMaterialInstance>(Current)->GetStaticParameters().StaticSwitchParameters)
		{
			// If the child holds true with bOverride unset and its parent holds false with
			// bOverride set, the child's entry is passed over and the answer is false.
			if (Switch.bOverride && Switch.ParameterInfo.Name == ParameterName && Switch.ParameterInfo.Association == Association)
			{
				return Switch.Value;
			}
		}
	}
	// Reached for a null instance and for a chain that ends or loops before a base material.
	return false;
}

bool UMaterialEditingLibrary::SetMaterialInstanceScalarParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, float Value, EMaterialParameterAssociation Association)
{
	if (!Instance)
	{
		return false;
	}
	// Changes only this instance's own override; unlike the static switch setter, it does not call
	// UpdateMaterialInstance.
	Instance->SetScalarParameterValueEditorOnly(MaterialEditingParameters::ParameterInfoFor(ParameterName, Association), Value);
	return true;
}

bool UMaterialEditingLibrary::SetMaterialInstanceVectorParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, FLinearColor Value, EMaterialParameterAssociation Association)
{
	if (!Instance)
	{
		return false;
	}
	Instance->SetVectorParameterValueEditorOnly(MaterialEditingParameters::ParameterInfoFor(ParameterName, Association), Value);
	return true;
}

bool UMaterialEditingLibrary::SetMaterialInstanceTextureParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, UTexture* Value, EMaterialParameterAssociation Association)
{
	if (!Instance)
	{
		return false;
	}
	Instance->SetTextureParameterValueEditorOnly(MaterialEditingParameters::ParameterInfoFor(ParameterName, Association), Value);
	return true;
}

bool UMaterialEditingLibrary::SetMaterialInstanceStaticSwitchParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, bool Value,
	EMaterialParameterAssociation Association, bool bUpdateMaterialInstance)
{
	if (!Instance)
	{
		return false;
	}
	Instance->SetStaticSwitchParameterValueEditorOnly(MaterialEditingParameters::ParameterInfoFor(ParameterName, Association), Value);
	// To set several switches, pass false for each and call UpdateMaterialInstance once
	// afterwards, which saves a refresh per switch.
	if (bUpdateMaterialInstance)
	{
		UpdateMaterialInstance(Instance);
	}
	return true;
}

void UMaterialEditingLibrary::UpdateMaterialInstance(UMaterialInstanceConstant* Instance)
{
	if (Instance)
	{
		Instance->MarkPackageDirty();
		// The two calls belong together as a pair; the null property says that no single property
		// is named as the one changed.
		Instance->PreEditChange(nullptr);
		Instance->PostEditChange();
	}
}
