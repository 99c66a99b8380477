// Builds edit_material batches from arbitrary bytes (node names, inputs, outputs and properties from small alphabets,
// so that they meet the material's real ones) and runs them in process on a fresh small material, then compiles and
// describes it. Every reply must be a valid envelope and every input of the graph must read a node of the material.
// Nothing may crash or hang: cycles, deletions and reuse of deleted nodes included.
#include "CoreMinimal.h"
#include "Editor.h"
#include "FuzzToolRequests.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionStaticSwitchParameter.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "UObject/Package.h"

namespace
{
	const TCHAR* const MaterialFuzzActions[] = {TEXT("connect"), TEXT("disconnect"), TEXT("set_property"), TEXT("delete_node"), TEXT("CONNECT"),
		TEXT("Delete_Node"), TEXT("")};
	const TCHAR* const MaterialFuzzFields[] = {TEXT("from_node"), TEXT("from_output"), TEXT("to_node"), TEXT("to_input"), TEXT("to_property"), TEXT("node"),
		TEXT("property"), TEXT("value")};
	const TCHAR* const MaterialFuzzNodes[] = {TEXT("Color"), TEXT("Times"), TEXT("Invert"), TEXT("Sample"), TEXT("Switch"), TEXT("Coords"), TEXT("times"),
		TEXT("Ghost"), TEXT("")};
	const TCHAR* const MaterialFuzzPins[] = {TEXT("A"), TEXT("b"), TEXT("Coordinates"), TEXT("True"), TEXT("False"), TEXT("RGB"), TEXT("R"), TEXT("RGBA"),
		TEXT("None"), TEXT("")};
	const TCHAR* const MaterialFuzzProperties[] = {TEXT("BaseColor"), TEXT("emissivecolor"), TEXT("Roughness"), TEXT("Opacity"), TEXT("WorldPositionOffset"),
		TEXT("FrontMaterial"), TEXT("MaterialAttributes"), TEXT("SpecularColor")};
	const TCHAR* const MaterialFuzzMembers[] = {TEXT("Constant"), TEXT("ConstA"), TEXT("CoordinateIndex"), TEXT("UnMirrorU"), TEXT("UTiling"), TEXT("Texture"),
		TEXT("ParameterName"), TEXT("DefaultValue"), TEXT("Desc"), TEXT("Material"), TEXT("Function"), TEXT("Outputs"), TEXT("A"), TEXT("Nope")};
	const TCHAR* const MaterialFuzzTexts[] = {TEXT(""), TEXT("/Game/Materials/M_Rock"), TEXT("/Engine/EngineMaterials/DefaultMaterial"), TEXT("x"),
		TEXT("/Game/Nothing/Here")};

	TSharedPtr<FJsonValue> MakeMaterialFuzzValue(FFuzzByteReader& Input, int32 Depth)
	{
		switch (Input.Byte() % 6)
		{
		case 0:
			return MakeShared<FJsonValueBoolean>(Input.Byte() % 2 == 0);
		case 1:
			return MakeShared<FJsonValueNumber>(static_cast<double>(static_cast<int8>(Input.Byte())) * (Input.Byte() % 2 ? 0.5 : 1e30));
		case 2:
		{
			TArray<TSharedPtr<FJsonValue>> Items;
			for (int32 Count = Input.Byte() % 6; Count > 0 && Depth < 3; --Count)
			{
				Items.Add(MakeMaterialFuzzValue(Input, Depth + 1));
			}
			return MakeShared<FJsonValueArray>(Items);
		}
		case 3:
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			for (int32 Count = Input.Byte() % 5; Count > 0 && Depth < 3; --Count)
			{
				static const TCHAR* const Keys[] = {TEXT("r"), TEXT("g"), TEXT("b"), TEXT("a"), TEXT("x")};
				Object->SetField(Input.Pick(Keys), MakeMaterialFuzzValue(Input, Depth + 1));
			}
			return MakeShared<FJsonValueObject>(Object);
		}
		case 4:
			return MakeShared<FJsonValueNull>();
		default:
			return MakeShared<FJsonValueString>(Input.Pick(MaterialFuzzTexts));
		}
	}

	/** A text field fitting the field's meaning most of the time, any value otherwise. */
	TSharedPtr<FJsonValue> MakeMaterialFuzzField(FFuzzByteReader& Input, const FString& Field)
	{
		if (Field == TEXT("value") || Input.Byte() % 8 == 0)
		{
			return MakeMaterialFuzzValue(Input, 0);
		}
		if (Field.EndsWith(TEXT("node")))
		{
			return MakeShared<FJsonValueString>(Input.Pick(MaterialFuzzNodes));
		}
		if (Field == TEXT("to_property"))
		{
			return MakeShared<FJsonValueString>(Input.Pick(MaterialFuzzProperties));
		}
		if (Field == TEXT("property"))
		{
			return MakeShared<FJsonValueString>(Input.Pick(MaterialFuzzMembers));
		}
		return MakeShared<FJsonValueString>(Input.Pick(MaterialFuzzPins));
	}

	TSharedPtr<FJsonObject> MakeMaterialFuzzRequest(FFuzzByteReader& Input, const FString& MaterialPath)
	{
		const TArray<TSharedPtr<FJsonValue>> Operations = MakeFuzzOperations(
			Input, 16, MaterialFuzzActions, MaterialFuzzFields, [&Input] { return MakeMaterialFuzzValue(Input, 0); },
			[&Input](const FString& Field) { return MakeMaterialFuzzField(Input, Field); });
		TSharedPtr<FJsonObject> Request = MakeShared<FJsonObject>();
		Request->SetStringField(TEXT("material"), MaterialPath);
		Request->SetArrayField(TEXT("operations"), Operations);
		if (Input.Byte() % 3 == 0)
		{
			Request->SetBoolField(TEXT("atomic"), true);
		}
		return Request;
	}

	template <typename T>
	T* AddMaterialFuzzNode(UMaterial* Material, const TCHAR* Name)
	{
		T* Expression = NewObject<T>(Material, T::StaticClass(), FName(Name), RF_Transactional);
		Expression->Material = Material;
		Material->Expressions.Add(Expression);
		return Expression;
	}

	/**
	 * A new material in a package of its own:
	 *   Coords -> Sample.Coordinates;  Sample.RGB -> Times.A;  Color -> Times.B;  Times -> BaseColor
	 *   Invert (open) -> Roughness;  Switch (True, False open) -> EmissiveColor
	 */
	UMaterial* MakeMaterialFuzzSubject(int32 Serial)
	{
		const FString Name = FString::Printf(TEXT("M_Fuzz%d"), Serial);
		UPackage* Package = CreatePackage(*(TEXT("/Game/Fuzz/") + Name));
		UMaterial* Material = NewObject<UMaterial>(Package, UMaterial::StaticClass(), FName(*Name), RF_Public | RF_Transactional);
		auto* Coords = AddMaterialFuzzNode<UMaterialExpressionTextureCoordinate>(Material, TEXT("Coords"));
		auto* Sample = AddMaterialFuzzNode<UMaterialExpressionTextureSample>(Material, TEXT("Sample"));
		auto* Color = AddMaterialFuzzNode<UMaterialExpressionConstant3Vector>(Material, TEXT("Color"));
		auto* Times = AddMaterialFuzzNode<UMaterialExpressionMultiply>(Material, TEXT("Times"));
		auto* Invert = AddMaterialFuzzNode<UMaterialExpressionOneMinus>(Material, TEXT("Invert"));
		auto* Switch = AddMaterialFuzzNode<UMaterialExpressionStaticSwitchParameter>(Material, TEXT("Switch"));
		Sample->Coordinates.Connect(0, Coords);
		Times->A.Connect(0, Sample);
		Times->B.Connect(0, Color);
		Material->BaseColor.Connect(0, Times);
		Material->Roughness.Connect(0, Invert);
		Material->EmissiveColor.Connect(0, Switch);
		return Material;
	}

	/** Every connected input of the material and of its expressions reads an expression the material still holds. */
	bool ReadsOnlyLiveNodes(UMaterial* Material)
	{
		auto IsLive = [Material](const FExpressionInput* Input) { return !Input || !Input->Expression || Material->GetExpressions().Contains(Input->Expression); };
		for (int32 Property = 0; Property < MP_MAX; ++Property)
		{
			if (!IsLive(Material->GetExpressionInputForProperty(EMaterialProperty(Property))))
			{
				return false;
			}
		}
		for (UMaterialExpression* Expression : Material->GetExpressions())
		{
			for (int32 Index = 0; Expression && Index < Expression->CountInputs(); ++Index)
			{
				if (!IsLive(Expression->GetInput(Index)))
				{
					return false;
				}
			}
		}
		return true;
	}

	FOrlixAIModule* MaterialFuzzModule = nullptr;
	int32 MaterialFuzzSerial = 0;
	/** Inputs between two garbage collections, which take the materials of earlier inputs away. */
	constexpr int32 MaterialFuzzCollectEvery = 256;
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	MaterialFuzzModule = StartFuzzModuleOnSampleProjectCopy();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The undo queue keeps the earlier materials alive; each input starts without it.
	GEditor->ResetTransaction(INVTEXT("next fuzz input"));
	if (++MaterialFuzzSerial % MaterialFuzzCollectEvery == 0)
	{
		CollectGarbage(RF_Standalone);
	}
	UMaterial* Material = MakeMaterialFuzzSubject(MaterialFuzzSerial);
	const FString Path = Material->GetPathName();
	FFuzzByteReader Input{Data, Size};
	const FString Reply = MaterialFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleEditMaterial, MakeMaterialFuzzRequest(Input, Path));
	if (!IsFuzzReplyEnvelope(Reply) || !ReadsOnlyLiveNodes(Material))
	{
		abort();
	}
	TSharedPtr<FJsonObject> Request = MakeShared<FJsonObject>();
	Request->SetStringField(TEXT("material"), Path);
	if (!IsFuzzReplyEnvelope(MaterialFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleCompileMaterial, Request))
		|| !IsFuzzReplyEnvelope(MaterialFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleDescribeMaterial, Request)))
	{
		abort();
	}
	return 0;
}
