// The material tools: reading materials, material functions and instances, compiling materials, adding expressions,
// editing graphs, creating instances, overriding instance parameters and changing material settings.

#include "OrlixAIModule.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTools/OrlixAINewAssetLocation.h"
#include "AssetToolsModule.h"
#include "Dom/JsonValue.h"
#include "Engine/Texture.h"
#include "Factories/MaterialInstanceConstantFactoryNew.h"
#include "IMaterialEditor.h"
#include "MaterialEditingLibrary.h"
#include "MaterialShared.h"
#include "MaterialTools/OrlixAIMaterialEditTarget.h"
#include "MaterialTools/OrlixAIMaterialGraphEdit.h"
#include "MaterialTools/OrlixAIMaterialInstanceParameters.h"
#include "MaterialTools/OrlixAIMaterialJson.h"
#include "MaterialTools/OrlixAIMaterialSettings.h"
#include "Materials/Material.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Module/OrlixAIAtomicBatch.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAINameCheck.h"
#include "OrlixAILog.h"
#include "OrlixAIUtils.h"
#include "RHI.h"
#include "Runtime/Launch/Resources/Version.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIRequestLimits.h"
#include "UObject/Package.h"
#include "Templates/Casts.h"
#include "Server/OrlixAIToolHints.h"

namespace MaterialToolHelpers
{
	// Covers both an absent field and an empty text, which ReadMaterialArgument does not tell
	// apart.
	const TCHAR* const MissingMaterialMessage = TEXT("'material' field is required and must be a non-empty string");
	/** More samplers than a shader may bind. */
	constexpr int32 SamplerLimit = 16;

	/**
	 * The compile errors of the target's resource for the editor's RHI, one string each. Releases before 5.7 key the
	 * resources by feature level, later ones by shader platform.
	 */
	TArray<TSharedPtr<FJsonValue>> CompileErrorValues(UMaterial* Target)
	{
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
		const FMaterialResource* Resource = Target->GetMaterialResource(GMaxRHIShaderPlatform, EMaterialQualityLevel::Num);
#else
		const FMaterialResource* Resource = Target->GetMaterialResource(GMaxRHIFeatureLevel, EMaterialQualityLevel::Num);
#endif
		TArray<TSharedPtr<FJsonValue>> Errors;
		// Without a resource the list stays empty, and an empty list is what the callers report as
		// compiled.
		if (Resource)
		{
			for (const FString& Error : Resource->GetCompileErrors())
			{
				Errors.Add(MakeShared<FJsonValueString>(Error));
			}
		}
		return Errors;
	}

	/** Reads "material"; false (after the error reply) for a body that is not an object or has no material text. */
	bool ReadMaterialArgument(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete, FString& OutMaterial)
	{
		// Each path that returns false has already sent its reply, so the caller must return at
		// once and not answer a second time.
		const TSharedPtr<FJsonObject> Body = FOrlixAIModule::ParseRequestBody(Request);
		if (!Body)
		{
			FOrlixAIModule::SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"));
			return false;
		}
		// The emptiness test catches {"material": ""}, where the field exists but names nothing.
		if (!Body->TryGetStringField(TEXT("material"), OutMaterial) || OutMaterial.IsEmpty())
		{
			FOrlixAIModule::SendError(OnComplete, TEXT("MISSING_FIELD"), MissingMaterialMessage);
			return false;
		}
		return true;
	}

	/** Reads the body and its "material"; null (after the error reply) for a body that is not JSON or has no material text. */
	TSharedPtr<FJsonObject> ReadBaseMaterialRequest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete, FString& OutMaterial)
	{
		// Hands the body back as well, for the handlers that go on to read further fields from it.
		// As with ReadMaterialArgument, a failed read has been answered already.
		const TSharedPtr<FJsonObject> Body = FOrlixAIModule::ParseRequestBody(Request);
		if (!Body)
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
			return nullptr;
		}
		if (!Body->TryGetStringField(TEXT("material"), OutMaterial) || OutMaterial.IsEmpty())
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'material' is required"));
			return nullptr;
		}
		return Body;
	}

	/** The base material MaterialText names; null after a MATERIAL_NOT_FOUND reply whose note says why an instance does not do. */
	UMaterial* FindBaseMaterial(const FString& MaterialText, const TCHAR* InstanceNote, const FHttpResultCallback& OnComplete)
	{
		// Casting null gives null, so an unknown name and the name of an instance end in the same
		// reply. InstanceNote is what explains the second case to the caller.
		UMaterial* Material = Cast<UMaterial>(OrlixAIUtils::FindMaterialInterface(MaterialText));
		if (!Material)
		{
			FOrlixAIModule::SendError(OnComplete, TEXT("MATERIAL_NOT_FOUND"), FString::Printf(TEXT("Base material not found (%s): %s"), InstanceNote, *MaterialText));
		}
		return Material;
	}

	TSharedPtr<FJsonValue> TextureValue(const UTexture* Texture)
	{
		// A missing texture becomes a JSON null, not a null pointer. ParameterList drops null
		// pointers, so this keeps "value" present for a texture parameter that has no texture.
		return Texture ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueString>(Texture->GetPathName())) : TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>());
	}

	TSharedPtr<FJsonValue> ColorValue(const FLinearColor& Color)
	{
		// Four numbers in the order r, g, b, a, the shape that set_material_instance_parameter
		// accepts for a vector, so a value read here can be sent back as it is.
		return MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueNumber>(Color.R), MakeShared<FJsonValueNumber>(Color.G),
			MakeShared<FJsonValueNumber>(Color.B), MakeShared<FJsonValueNumber>(Color.A)});
	}

	// Selects the library calls in ParameterValue, IsOverridden and ParameterList. A new kind
	// needs a case in each of them.
	enum class EParameterKind : uint8
	{
		Scalar,
		Vector,
		Texture,
		StaticSwitch
	};

	/** A parameter's value in a material interface: an instance constant's read, a base material's default, else null. */
	TSharedPtr<FJsonValue> ParameterValue(UMaterialInterface* Asset, EParameterKind Kind, FName Name)
	{
		// Both casts give null for a null Asset, which ParameterList relies on when an instance
		// has no parent. An interface that is neither class also falls through to the null at the
		// end.
		if (UMaterialInstanceConstant* Instance = Cast<UMaterialInstanceConstant>(Asset))
		{
			switch (Kind)
			{
			case EParameterKind::Scalar: return MakeShared<FJsonValueNumber>(UMaterialEditingLibrary::GetMaterialInstanceScalarParameterValue(Instance, Name, GlobalParameter));
			case EParameterKind::Vector: return ColorValue(UMaterialEditingLibrary::GetMaterialInstanceVectorParameterValue(Instance, Name, GlobalParameter));
			case EParameterKind::Texture: return TextureValue(UMaterialEditingLibrary::GetMaterialInstanceTextureParameterValue(Instance, Name, GlobalParameter));
			case EParameterKind::StaticSwitch: return MakeShared<FJsonValueBoolean>(UMaterialEditingLibrary::GetMaterialInstanceStaticSwitchParameterValue(Instance, Name, GlobalParameter));
			}
		}
		if (UMaterial* Material = Cast<UMaterial>(Asset))
		{
			switch (Kind)
			{
			case EParameterKind::Scalar: return MakeShared<FJsonValueNumber>(UMaterialEditingLibrary::GetMaterialDefaultScalarParameterValue(Material, Name));
			case EParameterKind::Vector: return ColorValue(UMaterialEditingLibrary::GetMaterialDefaultVectorParameterValue(Material, Name));
			case EParameterKind::Texture: return TextureValue(UMaterialEditingLibrary::GetMaterialDefaultTextureParameterValue(Material, Name));
			case EParameterKind::StaticSwitch: return MakeShared<FJsonValueBoolean>(UMaterialEditingLibrary::GetMaterialDefaultStaticSwitchParameterValue(Material, Name));
			}
		}
		return nullptr;
	}

	/** Whether the instance itself sets the parameter. */
	bool IsOverridden(const UMaterialInstance* Instance, EParameterKind Kind, FName Name)
	{
		// For scalars, vectors and textures an entry in the instance's own array is the override.
		// A static switch entry has a separate bOverride flag, so finding its name is not enough
		// there. Only names are compared.
		switch (Kind)
		{
		case EParameterKind::Scalar:
			return Instance->ScalarParameterValues.ContainsByPredicate([Name](const FScalarParameterValue& Value) { return Value.ParameterInfo.Name == Name; });
		case EParameterKind::Vector:
			return Instance->VectorParameterValues.ContainsByPredicate([Name](const FVectorParameterValue& Value) { return Value.ParameterInfo.Name == Name; });
		case EParameterKind::Texture:
			return Instance->TextureParameterValues.ContainsByPredicate([Name](const FTextureParameterValue& Value) { return Value.ParameterInfo.Name == Name; });
		case EParameterKind::StaticSwitch:
			return Instance->GetStaticParameters().StaticSwitchParameters.ContainsByPredicate(
				[Name](const FStaticSwitchParameter& Value) { return Value.bOverride && Value.ParameterInfo.Name == Name; });
		}
		return false;
	}

	TArray<TSharedPtr<FJsonValue>> ParameterList(UMaterialInterface* Asset, EParameterKind Kind)
	{
		// The names come from the asset as a whole, inherited parameters included, so an instance
		// also lists what it does not override.
		TArray<FName> Names;
		switch (Kind)
		{
		case EParameterKind::Scalar: UMaterialEditingLibrary::GetScalarParameterNames(Asset, Names); break;
		case EParameterKind::Vector: UMaterialEditingLibrary::GetVectorParameterNames(Asset, Names); break;
		case EParameterKind::Texture: UMaterialEditingLibrary::GetTextureParameterNames(Asset, Names); break;
		case EParameterKind::StaticSwitch: UMaterialEditingLibrary::GetStaticSwitchParameterNames(Asset, Names); break;
		}
		// Null for a base material, which then gets neither "overridden" nor "parent_value".
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Asset);
		TArray<TSharedPtr<FJsonValue>> Entries;
		for (const FName Name : Names)
		{
			TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("name"), Name.ToString());
			// A null pointer means the value could not be read, and the field is left out. That
			// differs from a JSON null, which is kept.
			if (TSharedPtr<FJsonValue> Value = ParameterValue(Asset, Kind, Name))
			{
				Entry->SetField(TEXT("value"), Value);
			}
			if (Instance)
			{
				Entry->SetBoolField(TEXT("overridden"), IsOverridden(Instance, Kind, Name));
				// Goes through ParameterValue because the parent can itself be an instance. If the
				// parent holds 0.5 and the instance sets 0.8, the entry reads value 0.8,
				// overridden true, parent_value 0.5.
				if (TSharedPtr<FJsonValue> ParentValue = ParameterValue(Instance->Parent, Kind, Name))
				{
					Entry->SetField(TEXT("parent_value"), ParentValue);
				}
			}
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Entries;
	}

	void AddParameterLists(const TSharedPtr<FJsonObject>& Data, UMaterialInterface* Asset)
	{
		// The four arrays are set even when they are empty, so a client can read them without
		// testing for the field.
		Data->SetArrayField(TEXT("scalar_parameters"), ParameterList(Asset, EParameterKind::Scalar));
		Data->SetArrayField(TEXT("vector_parameters"), ParameterList(Asset, EParameterKind::Vector));
		Data->SetArrayField(TEXT("texture_parameters"), ParameterList(Asset, EParameterKind::Texture));
		Data->SetArrayField(TEXT("static_switch_parameters"), ParameterList(Asset, EParameterKind::StaticSwitch));
	}

	/** The lowest shading model of a valid set, as enumeration text; "None" for an empty or out-of-range set. */
	FString ShadingModelText(const FMaterialShadingModelField& Models)
	{
		// Validity is tested first, since an empty set has no first model to ask for.
		return Models.IsValid() ? MaterialEnumText(StaticEnum<EMaterialShadingModel>(), Models.GetFirstShadingModel()) : FString(TEXT("None"));
	}

	void AddMaterialSettings(const TSharedPtr<FJsonObject>& Data, UMaterial* Target)
	{
		Data->SetStringField(TEXT("domain"), MaterialEnumText(StaticEnum<EMaterialDomain>(), Target->MaterialDomain.GetValue()));
		Data->SetStringField(TEXT("blend_mode"), MaterialEnumText(StaticEnum<EBlendMode>(), Target->GetBlendMode()));
		Data->SetStringField(TEXT("shading_model"), ShadingModelText(Target->GetShadingModels()));
		Data->SetBoolField(TEXT("two_sided"), Target->IsTwoSided());
		Data->SetBoolField(TEXT("shading_model_from_expression"), Target->IsShadingModelFromMaterialExpression());
		// Derived from the graph and not from a setting: true when some expression feeds the front
		// material input.
		Data->SetBoolField(TEXT("is_substrate"), UMaterialEditingLibrary::GetMaterialPropertyInputNode(Target, MP_FrontMaterial) != nullptr);
		Data->SetNumberField(TEXT("expression_count"), UMaterialEditingLibrary::GetNumMaterialExpressions(Target));
	}

	TSharedPtr<FJsonObject> StatisticsObject(const FMaterialStatistics& Statistics)
	{
		TSharedPtr<FJsonObject> Json = MakeShared<FJsonObject>();
		// Zero pixel instructions together with zero samplers is taken to mean that there are no
		// statistics yet. The vertex count plays no part: 40 vertex instructions with both others
		// at 0 still give false.
		Json->SetBoolField(TEXT("available"), Statistics.NumPixelShaderInstructions > 0 || Statistics.NumSamplers > 0);
		Json->SetNumberField(TEXT("vertex_shader_instructions"), Statistics.NumVertexShaderInstructions);
		Json->SetNumberField(TEXT("pixel_shader_instructions"), Statistics.NumPixelShaderInstructions);
		Json->SetNumberField(TEXT("samplers"), Statistics.NumSamplers);
		Json->SetNumberField(TEXT("texture_samples_pixel"), Statistics.NumPixelTextureSamples);
		Json->SetNumberField(TEXT("texture_samples_vertex"), Statistics.NumVertexTextureSamples);
		Json->SetNumberField(TEXT("virtual_texture_samples"), Statistics.NumVirtualTextureSamples);
		return Json;
	}
}

bool FOrlixAIModule::HandleDescribeMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	if (!MaterialToolHelpers::ReadMaterialArgument(Request, OnComplete, MaterialText))
	{
		// Returning true tells the HTTP server that the request was handled. Error paths do so
		// too, because their reply has already gone out.
		return true;
	}
	// Materials and instances are tried before functions, so a text that fits both is answered as
	// a material.
	if (UMaterialInterface* Found = OrlixAIUtils::FindMaterialInterface(MaterialText))
	{
		UMaterial* Material = Cast<UMaterial>(Found);
		if (!Material)
		{
			SendError(OnComplete, TEXT("NOT_A_BASE_MATERIAL"), FString::Printf(TEXT("'%s' is a Material Instance, which has no node graph"), *MaterialText),
				{FString::Printf(TEXT("Use %s to inspect instance parameters and parent"), OrlixAIToolHints::MaterialOverview.Get())});
			return true;
		}
		IMaterialEditor* Editor = nullptr;
		// From here the graph is read from Target while the reply gives Material's path. Keep the
		// two apart: Target is the object that edits go to, Material the asset the caller named.
		UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("material"), Material->GetPathName());
		Data->SetStringField(TEXT("type"), TEXT("material"));
		Data->SetBoolField(TEXT("editor_open"), Editor != nullptr);
		TArray<TSharedPtr<FJsonValue>> RootConnections;
		for (const FOrlixAIMaterialRootProperty& Root : GMaterialRootProperties)
		{
			// Outputs of the material with nothing plugged in are left out, so an absent property
			// means it is not connected.
			if (UMaterialExpression* Source = UMaterialEditingLibrary::GetMaterialPropertyInputNode(Target, Root.Property))
			{
				TSharedPtr<FJsonObject> Connection = MakeShared<FJsonObject>();
				Connection->SetStringField(TEXT("property"), Root.Name);
				Connection->SetStringField(TEXT("from"), Source->GetName());
				const FExpressionInput* Input = Target->GetExpressionInputForProperty(Root.Property);
				const TArray<FExpressionOutput>& Outputs = Source->GetOutputs();
				// The index is checked against the source's outputs, and one out of range gives an
				// empty name. An unnamed output of several channels gives an empty name as well.
				Connection->SetStringField(TEXT("from_output"), Outputs.IsValidIndex(Input->OutputIndex) ? MaterialOutputName(Outputs[Input->OutputIndex]) : FString());
				RootConnections.Add(MakeShared<FJsonValueObject>(Connection));
			}
		}
		Data->SetArrayField(TEXT("root_connections"), RootConnections);
		TArray<TSharedPtr<FJsonValue>> Expressions;
		for (UMaterialExpression* Expression : Target->GetExpressions())
		{
			if (Expression)
			{
				Expressions.Add(MakeShared<FJsonValueObject>(SerializeMaterialExpression(Expression)));
			}
		}
		Data->SetArrayField(TEXT("expressions"), Expressions);
		// Counts the nodes listed above, after null entries were skipped.
		Data->SetNumberField(TEXT("expression_count"), Expressions.Num());
		SendSuccess(OnComplete, Data);
		return true;
	}
	// Reached only when the text named no material or instance; a function gets its own reply
	// shape, with "type" set to material_function.
	if (UMaterialFunction* Function = OrlixAIUtils::FindMaterialFunction(MaterialText))
	{
		SendSuccess(OnComplete, SerializeMaterialFunction(Function));
		return true;
	}
	SendError(OnComplete, TEXT("MATERIAL_NOT_FOUND"), FString::Printf(TEXT("Material not found: %s"), *MaterialText),
		{TEXT("Use search_assets with class_filter='Material' to find the correct path")});
	return true;
}

bool FOrlixAIModule::HandleMaterialOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	if (!MaterialToolHelpers::ReadMaterialArgument(Request, OnComplete, MaterialText))
	{
		return true;
	}
	UMaterialInterface* Asset = OrlixAIUtils::FindMaterialInterface(MaterialText);
	if (!Asset)
	{
		UMaterialFunction* Function = OrlixAIUtils::FindMaterialFunction(MaterialText);
		if (!Function)
		{
			SendError(OnComplete, TEXT("MATERIAL_NOT_FOUND"), FString::Printf(TEXT("Material not found: %s"), *MaterialText),
				{TEXT("Use search_assets with class_filter='Material' or 'MaterialInstanceConstant'")});
			return true;
		}
		const TSharedPtr<FJsonObject> FunctionObject = SerializeMaterialFunction(Function);
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		// The function is serialized in full and only its summary keys are copied, so the node
		// list stays out of the overview. TryGetField lets "description" be missing, as the
		// serializer omits an empty one.
		for (const TCHAR* Key : {TEXT("material"), TEXT("type"), TEXT("description"), TEXT("function_inputs"), TEXT("function_outputs"), TEXT("expression_count")})
		{
			if (TSharedPtr<FJsonValue> Value = FunctionObject->TryGetField(Key))
			{
				Data->SetField(Key, Value);
			}
		}
		SendSuccess(OnComplete, Data);
		return true;
	}
	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("material"), Asset->GetPathName());
	if (UMaterial* Material = Cast<UMaterial>(Asset))
	{
		IMaterialEditor* Editor = nullptr;
		// The settings are read from the edit target, so they show the state an edit would start
		// from.
		UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);
		Data->SetStringField(TEXT("type"), TEXT("material"));
		Data->SetBoolField(TEXT("editor_open"), Editor != nullptr);
		MaterialToolHelpers::AddMaterialSettings(Data, Target);
	}
	else if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Asset))
	{
		Data->SetStringField(TEXT("type"), TEXT("material_instance"));
		// An instance without a parent gets no "parent" field instead of an empty path.
		if (Instance->Parent)
		{
			Data->SetStringField(TEXT("parent"), Instance->Parent->GetPathName());
		}
	}
	// Serves base materials and instances alike; ParameterList adds the override details for
	// instances by itself.
	MaterialToolHelpers::AddParameterLists(Data, Asset);
	SendSuccess(OnComplete, Data);
	return true;
}

bool FOrlixAIModule::HandleCompileMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	if (!MaterialToolHelpers::ReadMaterialArgument(Request, OnComplete, MaterialText))
	{
		return true;
	}
	// Functions are not looked up here, so the name of a material function ends in
	// MATERIAL_NOT_FOUND.
	UMaterialInterface* Found = OrlixAIUtils::FindMaterialInterface(MaterialText);
	if (!Found)
	{
		SendError(OnComplete, TEXT("MATERIAL_NOT_FOUND"), FString::Printf(TEXT("Material not found: %s"), *MaterialText));
		return true;
	}
	UMaterial* Material = Cast<UMaterial>(Found);
	if (!Material)
	{
		SendError(OnComplete, TEXT("NOT_A_BASE_MATERIAL"), FString::Printf(TEXT("'%s' is a Material Instance; it has no shaders of its own to compile"), *MaterialText),
			{TEXT("Instances inherit their parent's shaders — edit parameters instead")});
		return true;
	}
	IMaterialEditor* Editor = nullptr;
	UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);
	// The order matters: the errors and statistics below are read from Target and would describe
	// the earlier state if they were read before the recompile.
	UMaterialEditingLibrary::RecompileMaterial(Target);
	SyncOpenMaterialEditor(Editor, Target);

	const TArray<TSharedPtr<FJsonValue>> Messages = MaterialToolHelpers::CompileErrorValues(Target);
	const bool bClean = Messages.IsEmpty();
	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("material"), Material->GetPathName());
	// Reports the outcome of the compile, not of the request. A material with shader errors is
	// still answered through SendSuccess, with its errors in "messages".
	Data->SetBoolField(TEXT("success"), bClean);
	Data->SetStringField(TEXT("status"), bClean ? TEXT("compiled") : TEXT("error"));
	Data->SetNumberField(TEXT("errors"), Messages.Num());
	Data->SetArrayField(TEXT("messages"), Messages);
	const FMaterialStatistics Statistics = UMaterialEditingLibrary::GetStatistics(Target);
	const TSharedPtr<FJsonObject> StatisticsJson = MaterialToolHelpers::StatisticsObject(Statistics);
	Data->SetObjectField(TEXT("statistics"), StatisticsJson);
	// Exactly 16 samplers give no warning, 17 do. The message spells the limit out as a number, so
	// it has to change together with SamplerLimit.
	if (StatisticsJson->GetBoolField(TEXT("available")) && Statistics.NumSamplers > MaterialToolHelpers::SamplerLimit)
	{
		Data->SetStringField(TEXT("warning"),
			FString::Printf(TEXT("Uses %d samplers (limit is 16) — share samplers (Shared:Wrap) or pack textures"), Statistics.NumSamplers));
	}
	SendSuccess(OnComplete, Data);
	return true;
}

// Expression creation and graph edit batches.

namespace MaterialGraphToolHelpers
{
	// Sent with each created node, since creation neither connects it nor compiles the material.
	const TCHAR* const CreatedNote = TEXT("Node created. Use edit_material to set property values and wire connections by this node's id, then compile_material to verify.");

	/** Runs one element of "operations"; its result object ("index", "action", "success", "error"). */
	TSharedPtr<FJsonObject> RunEditOperation(UMaterial* Target, const TSharedPtr<FJsonValue>& Element, int32 Index, bool& bOutSucceeded)
	{
		TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
		Result->SetNumberField(TEXT("index"), Index);
		const TSharedPtr<FJsonObject>* Operation = nullptr;
		FString Error;
		// Set to false up front, so the two paths that call no operation, a non-object element and
		// an unknown action, count as failures without further code.
		bOutSucceeded = false;
		if (!Element || !Element->TryGetObject(Operation))
		{
			Error = TEXT("operation is not an object");
		}
		else
		{
			// A missing action leaves the text empty and ends in the unknown-action error.
			FString Action;
			(*Operation)->TryGetStringField(TEXT("action"), Action);
			Result->SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
			// Actions match ignoring case. The operation returns its own success and fills Error,
			// which is read only when it fails.
			if (Action.Equals(TEXT("connect"), ESearchCase::IgnoreCase))
			{
				bOutSucceeded = OrlixAIMaterialGraphEdit::Connect(Target, **Operation, Error);
			}
			else if (Action.Equals(TEXT("disconnect"), ESearchCase::IgnoreCase))
			{
				bOutSucceeded = OrlixAIMaterialGraphEdit::Disconnect(Target, **Operation, Error);
			}
			else if (Action.Equals(TEXT("set_property"), ESearchCase::IgnoreCase))
			{
				bOutSucceeded = OrlixAIMaterialGraphEdit::SetProperty(Target, **Operation, Error);
			}
			else if (Action.Equals(TEXT("delete_node"), ESearchCase::IgnoreCase))
			{
				bOutSucceeded = OrlixAIMaterialGraphEdit::DeleteNode(Target, **Operation, Error);
			}
			else
			{
				Error = FString::Printf(TEXT("unknown action '%s'"), *OrlixAIRequestLimits::Quote(Action));
			}
		}
		Result->SetBoolField(TEXT("success"), bOutSucceeded);
		if (!bOutSucceeded)
		{
			Result->SetStringField(TEXT("error"), Error);
		}
		return Result;
	}
}

bool FOrlixAIModule::HandleCreateMaterialExpression(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	// Everything from here to the transaction only checks the request, so a refusal leaves neither
	// a change nor an undo step behind.
	const TSharedPtr<FJsonObject> Body = MaterialToolHelpers::ReadBaseMaterialRequest(Request, OnComplete, MaterialText);
	if (!Body)
	{
		return true;
	}
	FString NodeText;
	if (!Body->TryGetStringField(TEXT("node"), NodeText) || NodeText.IsEmpty())
	{
		SendError(OnComplete, TEXT("MISSING_FIELD"), TEXT("'node' (expression type, e.g. \"Multiply\") is required"));
		return true;
	}
	UMaterial* Material = MaterialToolHelpers::FindBaseMaterial(MaterialText, TEXT("instances cannot hold expressions"), OnComplete);
	if (!Material)
	{
		return true;
	}
	TArray<FString> Candidates;
	// On failure Candidates may hold similar class names, which become the "Did you mean"
	// suggestion ahead of the general hint.
	UClass* ExpressionClass = OrlixAIUtils::ResolveMaterialExpressionClass(NodeText, &Candidates);
	if (!ExpressionClass)
	{
		TArray<FString> Suggestions;
		if (!Candidates.IsEmpty())
		{
			Suggestions.Add(FString::Printf(TEXT("Did you mean: %s"), *FString::Join(Candidates, TEXT(", "))));
		}
		Suggestions.Add(TEXT("Use the friendly node name, e.g. Multiply, Add, Lerp, TextureSample, ScalarParameter, Constant3Vector"));
		SendError(OnComplete, TEXT("UNKNOWN_NODE_TYPE"), FString::Printf(TEXT("Could not resolve expression type '%s'"), *NodeText), Suggestions);
		return true;
	}
	// Positions are whole numbers within int32: one beyond it is refused, not moved to the edge of the graph.
	int32 PosX = 0;
	int32 PosY = 0;
	FString PositionRefusal;
	// The second read is skipped when the first is refused, so with two bad positions the reply
	// speaks of pos_x.
	if (!OrlixAIFiniteNumbers::ReadInt32Field(*Body, TEXT("pos_x"), PosX, PositionRefusal) || !OrlixAIFiniteNumbers::ReadInt32Field(*Body, TEXT("pos_y"), PosY, PositionRefusal))
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidValue, PositionRefusal);
		return true;
	}
	FString ParameterName;
	Body->TryGetStringField(TEXT("parameter_name"), ParameterName);
	// Checked before the node exists, although only the created expression can tell whether it
	// takes a parameter name. A refused name is therefore an error for any node type.
	if (const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(ParameterName, TEXT("parameter name")); !Refusal.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidName, Refusal);
		return true;
	}

	IMaterialEditor* Editor = nullptr;
	UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);
	FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "CreateMaterialExpression", "Create Material Expression"));
	// Modify must run inside the open transaction and before the change, as it records the state
	// that undo returns to.
	Target->Modify();
	UMaterialExpression* Expression = UMaterialEditingLibrary::CreateMaterialExpression(Target, ExpressionClass, PosX, PosY);
	if (!Expression)
	{
		// Nothing was made: only the undo step has to go.
		Transaction.Cancel();
		SendError(OnComplete, TEXT("CREATE_FAILED"), FString::Printf(TEXT("Failed to create '%s'"), *NodeText));
		return true;
	}
	// Texture parameters are parameters too, though not of the scalar and vector parameters' class.
	const bool bIsParameter = Expression->HasAParameterName();
	// Without a name in the request the new parameter keeps the one it was created with. A name
	// sent for a node that is not a parameter is ignored, not refused.
	if (bIsParameter && !ParameterName.IsEmpty())
	{
		Expression->SetParameterName(FName(*ParameterName));
		Expression->MarkPackageDirty();
	}
	// Comes after the renaming, so the editor and the JSON below both show the final name.
	SyncOpenMaterialEditor(Editor, Target);
	TSharedPtr<FJsonObject> Data = SerializeMaterialExpression(Expression);
	if (bIsParameter)
	{
		// Replaces the raw name the serializer wrote under the same key with its quoted form.
		Data->SetStringField(TEXT("parameter_name"), OrlixAIRequestLimits::Quote(Expression->GetParameterName().ToString()));
	}
	Data->SetStringField(TEXT("note"), MaterialGraphToolHelpers::CreatedNote);
	SendSuccess(OnComplete, Data);
	return true;
}

bool FOrlixAIModule::HandleEditMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	const TSharedPtr<FJsonObject> Body = MaterialToolHelpers::ReadBaseMaterialRequest(Request, OnComplete, MaterialText);
	if (!Body)
	{
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	if (!Body->TryGetArrayField(TEXT("operations"), Operations) || Operations->IsEmpty())
	{
		SendError(OnComplete, TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"));
		return true;
	}
	// CheckCount gets OnComplete and answers the request itself when there are too many, so
	// nothing more is sent here.
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxOperations))
	{
		return true;
	}
	UMaterial* Material = MaterialToolHelpers::FindBaseMaterial(MaterialText, TEXT("instances are edited via parameters"), OnComplete);
	if (!Material)
	{
		return true;
	}
	IMaterialEditor* Editor = nullptr;
	UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);
	// Without the field the batch is not atomic: what succeeded stays even when other operations
	// fail.
	bool bAtomic = false;
	Body->TryGetBoolField(TEXT("atomic"), bAtomic);

	// One text serves both the transaction and TakeBack further down; keep them the same.
	const FText Title = NSLOCTEXT("OrlixAI", "EditMaterial", "Edit Material");
	const FOrlixAIAtomicBatch AtomicBatch;
	// Held in a TOptional so that the transaction can be closed before the function ends, which
	// the rollback needs.
	TOptional<FScopedTransaction> Transaction;
	Transaction.Emplace(Title);
	Target->Modify();
	OrlixAIRequestLimits::FListedResults Results;
	int32 Failures = 0;
	// A failure does not stop the loop. Later operations run on the graph as the earlier ones left
	// it, so their order in the request counts.
	for (int32 Index = 0; Index < Operations->Num(); ++Index)
	{
		bool bSucceeded = false;
		Results.Add(MaterialGraphToolHelpers::RunEditOperation(Target, (*Operations)[Index], Index, bSucceeded).ToSharedRef());
		// Three operations of which the second fails give failures 1. Outside atomic mode the
		// first and third stay applied.
		Failures += bSucceeded ? 0 : 1;
	}

	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	FString NotRolledBack;
	// An atomic batch without failures skips this block and ends like an ordinary one.
	if (bAtomic && Failures > 0)
	{
		// Resetting destroys the scoped transaction and so closes it. The batch has to be a
		// finished undo step before TakeBack can undo it.
		Transaction.Reset();
		if (AtomicBatch.TakeBack(Title, NotRolledBack))
		{
			// "applied" is false for the batch as a whole, while the listed results still show
			// which operations had succeeded before the rollback. The reply goes out without a
			// recompile.
			Data->SetBoolField(TEXT("applied"), false);
			Data->SetStringField(TEXT("status"), TEXT("rolled_back"));
			Data->SetNumberField(TEXT("failures"), Failures);
			Results.WriteTo(*Data, TEXT("operations"));
			SendSuccess(OnComplete, Data);
			return true;
		}
		// The edits stay: the batch ends as an applied one, and the reply says what happened instead.
		UE_LOG(LogOrlixAI, Warning, TEXT("edit_material: the atomic batch on %s could not be taken back: %s"), *MaterialText, *NotRolledBack);
	}
	// One recompile for the whole batch, not one for each operation. It is reached by batches that
	// stay applied, including one whose rollback failed.
	UMaterialEditingLibrary::RecompileMaterial(Target);
	SyncOpenMaterialEditor(Editor, Target);
	const TArray<TSharedPtr<FJsonValue>> CompileErrors = MaterialToolHelpers::CompileErrorValues(Target);
	Data->SetStringField(TEXT("material"), Material->GetPathName());
	// Says that the batch was not taken back, not that it succeeded: it is true even with
	// failures, so clients must read "failures" too.
	Data->SetBoolField(TEXT("applied"), true);
	Data->SetNumberField(TEXT("failures"), Failures);
	Results.WriteTo(*Data, TEXT("operations"));
	Data->SetBoolField(TEXT("compiled"), CompileErrors.IsEmpty());
	Data->SetArrayField(TEXT("compile_errors"), CompileErrors);
	// The text doubles as a flag. It stays empty unless TakeBack was tried and failed, and only
	// then are "success", "status" and "message" added.
	if (!NotRolledBack.IsEmpty())
	{
		Data->SetBoolField(TEXT("success"), false);
		Data->SetStringField(TEXT("status"), TEXT("not_rolled_back"));
		Data->SetStringField(TEXT("message"),
			FString::Printf(TEXT("atomic mode: %d operation(s) failed, but the batch could not be rolled back: %s. The operations that succeeded stay applied. ")
							TEXT("Undo them in the editor, or fix the failing operations and send only those."),
				Failures, *NotRolledBack));
	}
	SendSuccess(OnComplete, Data);
	return true;
}

// Material instance creation.

bool FOrlixAIModule::HandleCreateMaterialInstance(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Body = ParseRequestBody(Request);
	if (!Body)
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
		return true;
	}
	FString Name;
	FString Path;
	FString ParentText;
	// The required fields are checked in turn and the first one missing is reported, so a request
	// lacking all three hears about "name".
	if (!Body->TryGetStringField(TEXT("name"), Name) || Name.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'name' is required"));
		return true;
	}
	if (!Body->TryGetStringField(TEXT("path"), Path) || Path.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'path' (destination folder, e.g. /Game/Materials) is required"));
		return true;
	}
	if (!Body->TryGetStringField(TEXT("parent"), ParentText) || ParentText.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'parent' (the material/instance to inherit from) is required"));
		return true;
	}
	FString Folder;
	// Fills Folder from Path. The package name and the creation below use Folder, so both work
	// from the checked place and not from the raw request text.
	const OrlixAINewAssetLocation::FRefusal Refusal = OrlixAINewAssetLocation::CheckPlace(Path, Name,
		FString::Printf(TEXT("path must be inside /Game/ (got '%s')"), *Path), TEXT("New assets can only be created under /Game/"), Folder);
	if (Refusal.IsSet())
	{
		SendError(OnComplete, Refusal.ErrorCode, Refusal.Message, {Refusal.Suggestion});
		return true;
	}
	UMaterialInterface* Parent = OrlixAIUtils::FindMaterialInterface(ParentText);
	if (!Parent)
	{
		SendError(OnComplete, OrlixAIErrorCodes::ParentNotFound, FString::Printf(TEXT("Parent material not found: %s"), *ParentText),
			{TEXT("Use search_assets to find the parent material's path")});
		return true;
	}
	// Assets in memory count too: this tool never saves, and an unsaved instance of that name must not be replaced.
	const FString PackageName = OrlixAINewAssetLocation::MakePackageName(Folder, Name);
	TArray<FAssetData> Existing;
	IAssetRegistry::GetChecked().GetAssetsByPackageName(FName(*PackageName), Existing, false, true);
	// Anything in a package of that name refuses the request, whatever its class, not just another
	// material instance.
	if (!Existing.IsEmpty())
	{
		SendError(OnComplete, TEXT("ASSET_ALREADY_EXISTS"), FString::Printf(TEXT("Asset already exists at '%s'"), *PackageName), {TEXT("Use a different name or path")});
		return true;
	}

	// Opened after the last check, so that refused requests leave no empty undo step.
	FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "CreateMaterialInstance", "Create Material Instance"));
	UMaterialInstanceConstantFactoryNew* Factory = NewObject<UMaterialInstanceConstantFactoryNew>(GetTransientPackage());
	// The factory hands its InitialParent to the instance it makes, so this must be set before
	// CreateAsset.
	Factory->InitialParent = Parent;
	UObject* Created = FAssetToolsModule::GetModule().Get().CreateAsset(Name, Folder, UMaterialInstanceConstant::StaticClass(), Factory, NAME_None);
	if (!Created)
	{
		// Cancelled so that a failed creation leaves no undo step.
		Transaction.Cancel();
		SendError(OnComplete, TEXT("CREATE_FAILED"), TEXT("Failed to create Material Instance"));
		return true;
	}
	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("asset_path"), Created->GetPathName());
	Data->SetStringField(TEXT("type"), TEXT("material_instance"));
	Data->SetStringField(TEXT("parent"), Parent->GetPathName());
	Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Created Material Instance. Use set_material_instance_parameter to override its parameters (%s ")
		TEXT("on the parent lists available parameter names)."), OrlixAIToolHints::MaterialOverview.Get()));
	SendSuccess(OnComplete, Data);
	return true;
}

// Material instance parameters and material settings.

bool FOrlixAIModule::HandleSetMaterialInstanceParameter(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	// Nothing is changed until the fields, the entry count and the instance have been checked.
	const TSharedPtr<FJsonObject> Body = ParseRequestBody(Request);
	if (!Body)
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
		return true;
	}
	FString InstanceText;
	if (!Body->TryGetStringField(TEXT("instance"), InstanceText) || InstanceText.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'instance' is required"));
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Body->TryGetArrayField(TEXT("parameters"), Entries) || Entries->IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'parameters' must be a non-empty array"));
		return true;
	}
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, TEXT("parameters"), Entries->Num(), OrlixAIRequestLimits::MaxInstanceParameters))
	{
		return true;
	}
	// The cast also turns away base materials, so naming one gives the same not-found reply as an
	// unknown path; the suggestion covers that case.
	UMaterialInstanceConstant* Instance = Cast<UMaterialInstanceConstant>(OrlixAIUtils::FindMaterialInterface(InstanceText));
	if (!Instance)
	{
		SendError(OnComplete, OrlixAIErrorCodes::InstanceNotFound, FString::Printf(TEXT("Material Instance Constant not found: %s"), *InstanceText),
			{TEXT("Only Material Instance Constants (.uasset instances) can be edited this way")});
		return true;
	}

	const FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "SetMaterialInstanceParameter", "Set Material Instance Parameter"));
	// ApplyParameterEntry expects the caller to have opened the transaction and marked the
	// instance modified, so both happen before the loop.
	Instance->Modify();
	// Every entry is applied and counted; the reply lists the first ones, so its size does not follow the request's.
	OrlixAIRequestLimits::FListedResults Results;
	int32 Failures = 0;
	for (int32 Index = 0; Index < Entries->Num(); ++Index)
	{
		const TSharedRef<FJsonObject> Result = MaterialInstanceParameterHelpers::ApplyParameterEntry(Instance, (*Entries)[Index], Index);
		// Entries stand on their own: with four entries of which one has an unknown name, three
		// overrides are written and failures is 1.
		Failures += Result->GetBoolField(TEXT("success")) ? 0 : 1;
		Results.Add(Result);
	}
	// Runs once after the loop, so a long list does not refresh the instance for each entry. It
	// also runs when none of the entries succeeded.
	UMaterialEditingLibrary::UpdateMaterialInstance(Instance);

	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("instance"), Instance->GetPathName());
	Data->SetNumberField(TEXT("failures"), Failures);
	Results.WriteTo(*Data, TEXT("parameters"));
	SendSuccess(OnComplete, Data);
	return true;
}

bool FOrlixAIModule::HandleManageMaterial(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString MaterialText;
	const TSharedPtr<FJsonObject> Body = MaterialToolHelpers::ReadBaseMaterialRequest(Request, OnComplete, MaterialText);
	if (!Body)
	{
		return true;
	}
	// Instances are refused here because the settings are written to the base material's own
	// fields.
	UMaterial* Material = MaterialToolHelpers::FindBaseMaterial(MaterialText, TEXT("instances inherit settings"), OnComplete);
	if (!Material)
	{
		return true;
	}
	IMaterialEditor* Editor = nullptr;
	UMaterial* Target = ResolveMaterialEditTarget(Material, Editor);

	const FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "ManageMaterial", "Edit Material Settings"));
	// ApplyMaterialSettings assigns the fields directly and leaves undo to its caller, so the
	// transaction and this call have to come first.
	Target->Modify();
	TArray<TSharedPtr<FJsonValue>> Applied;
	TArray<TSharedPtr<FJsonValue>> Rejected;
	MaterialSettingsHelpers::ApplyMaterialSettings(*Body, Target, Applied, Rejected);
	// Follows the last setting so that one compile covers them together. It also runs when no
	// setting was applied.
	UMaterialEditingLibrary::RecompileMaterial(Target);
	SyncOpenMaterialEditor(Editor, Target);

	TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("material"), Material->GetPathName());
	// The two lists tell what became of the request: a setting the engine's enumeration does not
	// know lands in "rejected" with its reason, beside others that were applied.
	Data->SetArrayField(TEXT("applied"), Applied);
	Data->SetArrayField(TEXT("rejected"), Rejected);
	// These four are read back from the material, not copied from the request, so a rejected
	// setting shows the value that is still in force. They carry the engine's full names: "Masked"
	// in the request returns as "BLEND_Masked".
	Data->SetStringField(TEXT("blend_mode"), MaterialEnumText(StaticEnum<EBlendMode>(), Target->GetBlendMode()));
	Data->SetStringField(TEXT("shading_model"), MaterialToolHelpers::ShadingModelText(Target->GetShadingModels()));
	Data->SetStringField(TEXT("domain"), MaterialEnumText(StaticEnum<EMaterialDomain>(), Target->MaterialDomain.GetValue()));
	Data->SetBoolField(TEXT("two_sided"), Target->IsTwoSided());
	SendSuccess(OnComplete, Data);
	return true;
}
