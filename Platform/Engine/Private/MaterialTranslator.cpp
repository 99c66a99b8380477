#include "Materials/Material.h"
#include "Materials/MaterialAttributeDefinitionMap.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionAntialiasedTextureMask.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionConstant4Vector.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionGetMaterialAttributes.h"
#include "Materials/MaterialExpressionLinearInterpolate.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionParticleSubUV.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionSetMaterialAttributes.h"
#include "Materials/MaterialExpressionShadingModel.h"
#include "Materials/MaterialExpressionStaticSwitchParameter.h"
#include "Materials/MaterialExpressionSubtract.h"
#include "Materials/MaterialExpressionTextureBase.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "Materials/MaterialFunctionInterface.h"
#include "Templates/Casts.h"

// The stand-in translates a material without a shader compiler: it walks the expressions that reach the root
// inputs the material uses, types every output the way the engine's translator does, reports the same kinds of
// errors and counts instructions from a fixed table. The walk keeps its own stack, so long chains and cycles never
// recurse. A function call's outputs are typed by translating the function's body with its inputs bound to what
// the call passes; a body is entered once per call, and a function that calls itself is an error.

namespace MaterialTranslation
{
	/** Kinds of values; Float1..Float4 are the vector widths. */
	enum class EValueKind : uint8
	{
		Float1 = 1,
		Float2,
		Float3,
		Float4,
		Texture,
		StaticBool,
		MaterialAttributes,
		ShadingModel,
		Error,
	};

	bool IsFloat(EValueKind Kind) { return Kind >= EValueKind::Float1 && Kind <= EValueKind::Float4; }

	/** A vector cut down to the channels a mask picks (an output's or an input's); anything else as it is. */
	template <typename TMasked>
	EValueKind Masked(EValueKind Kind, const TMasked& Mask)
	{
		const int32 NumChannels = (Mask.MaskR ? 1 : 0) + (Mask.MaskG ? 1 : 0) + (Mask.MaskB ? 1 : 0) + (Mask.MaskA ? 1 : 0);
		return Mask.Mask && NumChannels > 0 && IsFloat(Kind) ? EValueKind(NumChannels) : Kind;
	}

	FString KindName(EValueKind Kind)
	{
		switch (Kind)
		{
		case EValueKind::Float1: return TEXT("float");
		case EValueKind::Float2: return TEXT("float2");
		case EValueKind::Float3: return TEXT("float3");
		case EValueKind::Float4: return TEXT("float4");
		case EValueKind::Texture: return TEXT("texture");
		case EValueKind::StaticBool: return TEXT("static bool");
		case EValueKind::MaterialAttributes: return TEXT("material attributes");
		case EValueKind::ShadingModel: return TEXT("shading model");
		default: return TEXT("error");
		}
	}

	FString NodeClassName(const UMaterialExpression* Expression)
	{
		FString Name = Expression->GetClass()->GetName();
		Name.RemoveFromStart(TEXT("MaterialExpression"));
		return Name;
	}

	/** Instructions an expression adds to the stage that evaluates it. */
	int32 InstructionCost(const UMaterialExpression* Expression)
	{
		if (Expression->IsA<UMaterialExpressionConstant>() || Expression->IsA<UMaterialExpressionConstant3Vector>() ||
			Expression->IsA<UMaterialExpressionConstant4Vector>() || Expression->IsA<UMaterialExpressionShadingModel>())
		{
			return 0;
		}
		if (Expression->IsA<UMaterialExpressionLinearInterpolate>() || Expression->IsA<UMaterialExpressionTextureSample>())
		{
			return 2;
		}
		return 1;
	}

	struct FRootUse
	{
		EMaterialProperty Property;
		EValueKind Kind;
		bool bVertex;
	};

	/** The root inputs a material reads, with the width each takes, from its domain, blend mode and lighting. */
	TArray<FRootUse> UsedRootInputs(const UMaterial& Material)
	{
		TArray<FRootUse> Uses;
		const EBlendMode Blend = Material.BlendMode;
		const bool bTranslucent = Blend == BLEND_Translucent || Blend == BLEND_Additive || Blend == BLEND_Modulate ||
			Blend == BLEND_AlphaComposite || Blend == BLEND_AlphaHoldout || Blend == BLEND_TranslucentColoredTransmittance;
		Uses.Add({MP_EmissiveColor, EValueKind::Float3, false});
		if (bTranslucent)
		{
			Uses.Add({MP_Opacity, EValueKind::Float1, false});
		}
		if (Blend == BLEND_Masked)
		{
			Uses.Add({MP_OpacityMask, EValueKind::Float1, false});
		}
		const bool bSurface = Material.MaterialDomain == MD_Surface || Material.MaterialDomain == MD_DeferredDecal;
		if (!bSurface)
		{
			return Uses;
		}
		const FMaterialShadingModelField Models = Material.GetShadingModels();
		const bool bLit = !(Models.CountShadingModels() == 1 && Models.HasShadingModel(MSM_Unlit));
		if (bLit)
		{
			for (const EMaterialProperty Property : {MP_BaseColor, MP_Normal, MP_Tangent})
			{
				Uses.Add({Property, EValueKind::Float3, false});
			}
			for (const EMaterialProperty Property : {MP_Metallic, MP_Specular, MP_Roughness, MP_Anisotropy, MP_AmbientOcclusion})
			{
				Uses.Add({Property, EValueKind::Float1, false});
			}
			if (Models.HasShadingModel(MSM_Subsurface) || Models.HasShadingModel(MSM_PreintegratedSkin) ||
				Models.HasShadingModel(MSM_TwoSidedFoliage) || Models.HasShadingModel(MSM_Cloth))
			{
				Uses.Add({MP_SubsurfaceColor, EValueKind::Float3, false});
			}
		}
		if (bTranslucent)
		{
			Uses.Add({MP_Refraction, EValueKind::Float1, false});
		}
		Uses.Add({MP_PixelDepthOffset, EValueKind::Float1, false});
		Uses.Add({MP_WorldPositionOffset, EValueKind::Float3, true});
		return Uses;
	}

	/** The kind of value a material attribute holds, as the engine's attribute definitions type it. */
	EValueKind AttributeKind(EMaterialProperty Property)
	{
		switch (Property)
		{
		case MP_BaseColor:
		case MP_EmissiveColor:
		case MP_Normal:
		case MP_Tangent:
		case MP_WorldPositionOffset:
		case MP_SubsurfaceColor:
		case MP_Refraction:
		case MP_DiffuseColor:
		case MP_SpecularColor:
		case MP_WorldDisplacement_DEPRECATED: return EValueKind::Float3;
		case MP_ShadingModel: return EValueKind::ShadingModel;
		// The stand-in types a Substrate value as material attributes, as it does a Substrate function input.
		case MP_FrontMaterial: return EValueKind::MaterialAttributes;
		default: return Property >= MP_CustomizedUVs0 && Property <= MP_CustomizedUVs7 ? EValueKind::Float2 : EValueKind::Float1;
		}
	}

	/** The engine's error for a Get or Set Material Attributes node's list of attributes, checked in its order; empty when none. */
	FString AttributeListError(const TArray<FGuid>& AttributeIDs)
	{
		for (int32 Index = 0; Index < AttributeIDs.Num(); ++Index)
		{
			for (int32 Later = Index + 1; Later < AttributeIDs.Num(); ++Later)
			{
				if (AttributeIDs[Index] == AttributeIDs[Later])
				{
					return TEXT("Duplicate attribute types.");
				}
			}
			if (FMaterialAttributeDefinitionMap::GetProperty(AttributeIDs[Index]) == MP_MAX)
			{
				return TEXT("Property type doesn't exist, needs re-mapping?");
			}
		}
		return FString();
	}

	/** The result of arithmetic between two kinds, or Error with the engine's message. */
	EValueKind CombineArithmetic(EValueKind A, EValueKind B, FString& OutError)
	{
		if (IsFloat(A) && IsFloat(B))
		{
			if (A == B || B == EValueKind::Float1)
			{
				return A;
			}
			if (A == EValueKind::Float1)
			{
				return B;
			}
		}
		OutError = FString::Printf(TEXT("Arithmetic between types %s and %s are undefined"), *KindName(A), *KindName(B));
		return EValueKind::Error;
	}

	class FTranslator
	{
	public:
		explicit FTranslator(UMaterial& InMaterial) : Material(InMaterial), Errors(OwnErrors) {}

		void Run(TArray<FString>& OutErrors, FMaterialShaderStatistics& OutStatistics)
		{
			const FMaterialShadingModelField Models = Material.GetShadingModels();
			const bool bUnlit = Models.CountShadingModels() == 1 && Models.HasShadingModel(MSM_Unlit);
			int32 PixelInstructions = bUnlit ? 10 : 100;
			if (Material.BlendMode == BLEND_Masked)
			{
				PixelInstructions += 5;
			}
			else if (Material.BlendMode != BLEND_Opaque)
			{
				PixelInstructions += 20;
			}
			int32 VertexInstructions = 20;
			TSet<const UMaterialExpression*> PixelReached;
			TSet<const UMaterialExpression*> VertexReached;
			for (const FRootUse& Use : UsedRootInputs(Material))
			{
				const FExpressionInput* Input = Material.GetExpressionInputForProperty(Use.Property);
				if (!Input || !Input->Expression)
				{
					continue;
				}
				Evaluate(Input->Expression);
				CastTo(Input->Expression, InputKind(*Input), Use.Kind);
				CollectReached(Input->Expression, Use.bVertex ? VertexReached : PixelReached);
			}
			TSet<const UMaterialExpression*> Samplers;
			for (const UMaterialExpression* Expression : PixelReached)
			{
				PixelInstructions += InstructionCost(Expression);
				if (Expression->IsA<UMaterialExpressionTextureSample>())
				{
					++OutStatistics.NumPixelTextureSamples;
					Samplers.Add(Expression);
				}
			}
			for (const UMaterialExpression* Expression : VertexReached)
			{
				VertexInstructions += InstructionCost(Expression);
				if (Expression->IsA<UMaterialExpressionTextureSample>())
				{
					++OutStatistics.NumVertexTextureSamples;
					Samplers.Add(Expression);
				}
			}
			OutStatistics.NumPixelShaderInstructions = PixelInstructions;
			OutStatistics.NumVertexShaderInstructions = VertexInstructions;
			OutStatistics.NumSamplers = Samplers.Num();
			OutErrors = MoveTemp(Errors);
		}

	private:
		/** The translator of a function's body for one call, reporting to the caller's errors. */
		FTranslator(FTranslator& Caller, const UMaterialFunctionInterface* Function)
			: Material(Caller.Material), Errors(Caller.Errors), CallStack(Caller.CallStack)
		{
			CallStack.Add(Function);
		}

		enum class EVisit : uint8
		{
			InProgress,
			Done
		};

		/** Types the expression's outputs; each expression is typed once, its inputs first, with an explicit stack. */
		void Evaluate(UMaterialExpression* Root)
		{
			TArray<UMaterialExpression*> Stack;
			Stack.Push(Root);
			while (!Stack.IsEmpty())
			{
				UMaterialExpression* Current = Stack.Last();
				const EVisit* Visit = Visits.Find(Current);
				if (Visit && *Visit == EVisit::Done)
				{
					Stack.Pop();
					continue;
				}
				if (!Visit)
				{
					Visits.Add(Current, EVisit::InProgress);
					bool bCycle = false;
					for (int32 Index = 0; Index < Current->CountInputs(); ++Index)
					{
						const FExpressionInput* Input = Current->GetInput(Index);
						if (!Input || !Input->Expression)
						{
							continue;
						}
						const EVisit* InputVisit = Visits.Find(Input->Expression);
						if (InputVisit && *InputVisit == EVisit::InProgress)
						{
							bCycle = true;
						}
						else if (!InputVisit)
						{
							Stack.Push(Input->Expression);
						}
					}
					if (bCycle)
					{
						AddError(Current, TEXT("Cycle detected in the material graph"));
						Kinds.Add(Current, {EValueKind::Error});
						Visits.Add(Current, EVisit::Done);
						Stack.Pop();
					}
					continue;
				}
				Kinds.Add(Current, TypeOutputs(Current));
				Visits.Add(Current, EVisit::Done);
				Stack.Pop();
			}
		}

		/** The kind of an output: the expression's value, cut down to the channels the output's mask picks. */
		EValueKind OutputKind(UMaterialExpression* Expression, int32 OutputIndex) const
		{
			const TArray<EValueKind>* Values = Kinds.Find(Expression);
			if (!Values || Values->IsEmpty())
			{
				return EValueKind::Error;
			}
			const EValueKind Kind = Values->IsValidIndex(OutputIndex) ? (*Values)[OutputIndex] : (*Values)[0];
			const TArray<FExpressionOutput>& Outputs = Expression->GetOutputs();
			return Outputs.IsValidIndex(OutputIndex) ? Masked(Kind, Outputs[OutputIndex]) : Kind;
		}

		/** The kind an input gives: its link's output cut down to the input's own mask, or the constant when open. */
		EValueKind InputKind(const FExpressionInput& Input) const
		{
			return Input.Expression ? Masked(OutputKind(Input.Expression, Input.OutputIndex), Input) : EValueKind::Float1;
		}

		EValueKind Arithmetic(UMaterialExpression* Expression, EValueKind A, EValueKind B)
		{
			if (A == EValueKind::Error || B == EValueKind::Error)
			{
				return EValueKind::Error;
			}
			FString Error;
			const EValueKind Result = CombineArithmetic(A, B, Error);
			if (Result == EValueKind::Error)
			{
				AddError(Expression, Error);
			}
			return Result;
		}

		TArray<EValueKind> TypeOutputs(UMaterialExpression* Expression)
		{
			if (Expression->IsA<UMaterialExpressionConstant>() || Expression->IsA<UMaterialExpressionScalarParameter>())
			{
				return {EValueKind::Float1};
			}
			if (Expression->IsA<UMaterialExpressionConstant3Vector>())
			{
				return {EValueKind::Float3};
			}
			if (Expression->IsA<UMaterialExpressionConstant4Vector>() || Expression->IsA<UMaterialExpressionVectorParameter>() ||
				Expression->IsA<UMaterialExpressionVertexColor>())
			{
				return {EValueKind::Float4};
			}
			if (Expression->IsA<UMaterialExpressionTextureCoordinate>())
			{
				return {EValueKind::Float2};
			}
			if (Expression->IsA<UMaterialExpressionShadingModel>())
			{
				return {EValueKind::ShadingModel};
			}
			if (const UMaterialExpressionAntialiasedTextureMask* Mask = Cast<UMaterialExpressionAntialiasedTextureMask>(Expression))
			{
				// One channel of its own texture.
				if (!Mask->Texture)
				{
					AddError(Expression, TEXT("UMaterialExpressionAntialiasedTextureMask> Missing input texture"));
					return {EValueKind::Error};
				}
				return {EValueKind::Float1};
			}
			if (const UMaterialExpressionParticleSubUV* SubUV = Cast<UMaterialExpressionParticleSubUV>(Expression))
			{
				// Its texture is its own, or a texture object parameter's linked in its place; a plain texture object gives none.
				const UMaterialExpressionTextureSampleParameter* Parameter = Cast<UMaterialExpressionTextureSampleParameter>(SubUV->TextureObject.Expression);
				if (!(Parameter ? Parameter->Texture : SubUV->Texture))
				{
					AddError(Expression, TEXT("Missing ParticleSubUV input texture"));
					return {EValueKind::Error};
				}
				return {EValueKind::Float4};
			}
			if (const UMaterialExpressionTextureSample* Sample = Cast<UMaterialExpressionTextureSample>(Expression))
			{
				if (!Sample->Texture && !Sample->TextureObject.Expression)
				{
					AddError(Expression, TEXT("Missing input texture"));
					return {EValueKind::Error};
				}
				return {EValueKind::Float4};
			}
			if (const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(Expression))
			{
				if (!Call->MaterialFunction)
				{
					AddError(Expression, TEXT("Missing Material Function"));
					return {EValueKind::Error};
				}
				return CallOutputs(*Call);
			}
			if (const UMaterialExpressionStaticSwitchParameter* Switch = Cast<UMaterialExpressionStaticSwitchParameter>(Expression))
			{
				const FExpressionInput& Chosen = Switch->DefaultValue ? Switch->A : Switch->B;
				if (!Chosen.Expression)
				{
					AddError(Expression, Switch->DefaultValue ? TEXT("Missing True input") : TEXT("Missing False input"));
					return {EValueKind::Error};
				}
				return {InputKind(Chosen)};
			}
			if (const UMaterialExpressionOneMinus* OneMinus = Cast<UMaterialExpressionOneMinus>(Expression))
			{
				if (!OneMinus->Input.Expression)
				{
					AddError(Expression, TEXT("Missing OneMinus input"));
					return {EValueKind::Error};
				}
				return {InputKind(OneMinus->Input)};
			}
			if (const UMaterialExpressionMultiply* Multiply = Cast<UMaterialExpressionMultiply>(Expression))
			{
				return {Arithmetic(Expression, InputKind(Multiply->A), InputKind(Multiply->B))};
			}
			if (const UMaterialExpressionAdd* Add = Cast<UMaterialExpressionAdd>(Expression))
			{
				return {Arithmetic(Expression, InputKind(Add->A), InputKind(Add->B))};
			}
			if (const UMaterialExpressionSubtract* Subtract = Cast<UMaterialExpressionSubtract>(Expression))
			{
				return {Arithmetic(Expression, InputKind(Subtract->A), InputKind(Subtract->B))};
			}
			if (const UMaterialExpressionLinearInterpolate* Lerp = Cast<UMaterialExpressionLinearInterpolate>(Expression))
			{
				const EValueKind Blend = Arithmetic(Expression, InputKind(Lerp->A), InputKind(Lerp->B));
				return {Blend == EValueKind::Error ? Blend : Arithmetic(Expression, Blend, InputKind(Lerp->Alpha))};
			}
			if (const UMaterialExpressionGetMaterialAttributes* Get = Cast<UMaterialExpressionGetMaterialAttributes>(Expression))
			{
				return GetAttributesOutputs(*Get);
			}
			if (const UMaterialExpressionSetMaterialAttributes* Set = Cast<UMaterialExpressionSetMaterialAttributes>(Expression))
			{
				return SetAttributesOutputs(*Set);
			}
			if (const UMaterialExpressionFunctionInput* FunctionInput = Cast<UMaterialExpressionFunctionInput>(Expression))
			{
				const EValueKind* BoundKind = Bound.Find(FunctionInput);
				return {BoundKind ? *BoundKind : FunctionInputKind(FunctionInput->InputType)};
			}
			if (Expression->IsA<UMaterialExpressionTextureBase>())
			{
				return {EValueKind::Texture};
			}
			return {EValueKind::Float1};
		}

		/**
		 * The whole value, typed as the stand-in types the other attributes expressions' values (the engine compiles it as
		 * whichever attribute is being compiled), then each attribute read, typed as the attribute is. An open input reads
		 * the attributes' defaults, which is no error.
		 */
		TArray<EValueKind> GetAttributesOutputs(const UMaterialExpressionGetMaterialAttributes& Get)
		{
			const FString Error = AttributeListError(Get.AttributeGetTypes);
			if (!Error.IsEmpty())
			{
				AddError(&Get, Error);
				return {EValueKind::Error};
			}
			TArray<EValueKind> OutputKinds = {EValueKind::Float1};
			for (const FGuid& AttributeID : Get.AttributeGetTypes)
			{
				OutputKinds.Add(AttributeKind(FMaterialAttributeDefinitionMap::GetProperty(AttributeID)));
			}
			return OutputKinds;
		}

		/** The value with the attributes set, typed as GetAttributesOutputs types the whole value; open inputs are no error. */
		TArray<EValueKind> SetAttributesOutputs(const UMaterialExpressionSetMaterialAttributes& Set)
		{
			const FString Error = AttributeListError(Set.AttributeSetTypes);
			if (!Error.IsEmpty())
			{
				AddError(&Set, Error);
				return {EValueKind::Error};
			}
			return {EValueKind::Float1};
		}

		/**
		 * The kinds of a call's outputs, from the function's body. Each input of the function takes what the call
		 * passes to it (the call's input for it, or failing that of its id), cast to the input's type; an open input
		 * takes its preview when it may, and is an error otherwise.
		 */
		TArray<EValueKind> CallOutputs(const UMaterialExpressionMaterialFunctionCall& Call)
		{
			const UMaterialFunctionInterface* Function = Call.MaterialFunction;
			if (CallStack.Contains(Function))
			{
				AddError(&Call, FString::Printf(TEXT("Material function %s calls itself"), *Function->GetName()));
				return {EValueKind::Error};
			}
			TArray<FFunctionExpressionInput> FunctionInputs;
			TArray<FFunctionExpressionOutput> FunctionOutputs;
			Function->GetInputsAndOutputs(FunctionInputs, FunctionOutputs);
			FTranslator Body(*this, Function);
			for (const FFunctionExpressionInput& FunctionInput : FunctionInputs)
			{
				const UMaterialExpressionFunctionInput* Input = FunctionInput.ExpressionInput;
				const EValueKind Wanted = FunctionInputKind(Input->InputType);
				const FFunctionExpressionInput* Passed = Call.FunctionInputs.FindByPredicate([&FunctionInput](const FFunctionExpressionInput& Candidate)
					{ return Candidate.ExpressionInput == FunctionInput.ExpressionInput || (Candidate.ExpressionInputId.IsValid() && Candidate.ExpressionInputId == FunctionInput.ExpressionInputId); });
				if (Passed && Passed->Input.Expression)
				{
					Body.Bound.Add(Input, CastTo(&Call, InputKind(Passed->Input), Wanted));
				}
				else if (!Input->bUsePreviewValueAsDefault)
				{
					AddError(&Call, FString::Printf(TEXT("Missing function input '%s'"), *Input->InputName.ToString()));
					Body.Bound.Add(Input, EValueKind::Error);
				}
				else if (Input->Preview.Expression)
				{
					Body.Evaluate(Input->Preview.Expression);
					Body.Bound.Add(Input, Body.CastTo(Input, Body.InputKind(Input->Preview), Wanted));
				}
				else
				{
					Body.Bound.Add(Input, Wanted);
				}
			}
			TArray<EValueKind> OutputKinds;
			for (const FFunctionExpressionOutput& CallOutput : Call.FunctionOutputs)
			{
				const FFunctionExpressionOutput* Found = FunctionOutputs.FindByPredicate([&CallOutput](const FFunctionExpressionOutput& Candidate)
					{ return Candidate.ExpressionOutput == CallOutput.ExpressionOutput || (Candidate.ExpressionOutputId.IsValid() && Candidate.ExpressionOutputId == CallOutput.ExpressionOutputId); });
				const UMaterialExpressionFunctionOutput* Output = Found ? Found->ExpressionOutput.Get() : nullptr;
				if (!Output)
				{
					AddError(&Call, FString::Printf(TEXT("Function output '%s' not found"), *CallOutput.Output.OutputName.ToString()));
					OutputKinds.Add(EValueKind::Error);
				}
				else if (!Output->A.Expression)
				{
					AddError(Output, FString::Printf(TEXT("Missing function output connection '%s'"), *Output->OutputName.ToString()));
					OutputKinds.Add(EValueKind::Error);
				}
				else
				{
					Body.Evaluate(Output->A.Expression);
					OutputKinds.Add(Body.InputKind(Output->A));
				}
			}
			return OutputKinds;
		}

		static EValueKind FunctionInputKind(EFunctionInputType Type)
		{
			switch (Type)
			{
			case FunctionInput_Scalar: return EValueKind::Float1;
			case FunctionInput_Vector2: return EValueKind::Float2;
			case FunctionInput_Vector3: return EValueKind::Float3;
			case FunctionInput_Vector4: return EValueKind::Float4;
			case FunctionInput_StaticBool:
			case FunctionInput_Bool: return EValueKind::StaticBool;
			case FunctionInput_MaterialAttributes:
			case FunctionInput_Substrate: return EValueKind::MaterialAttributes;
			default: return EValueKind::Texture;
			}
		}

		/**
		 * A value given where a kind is wanted (a root input, a function's input): a vector takes its own width,
		 * a scalar, or a wider vector cut down; anything else only its own kind. The wanted kind, or Error.
		 */
		EValueKind CastTo(const UMaterialExpression* Source, EValueKind Kind, EValueKind Wanted)
		{
			if (Kind == EValueKind::Error)
			{
				return Kind;
			}
			if (!IsFloat(Kind) || !IsFloat(Wanted))
			{
				if (Kind == Wanted)
				{
					return Wanted;
				}
				AddError(Source, FString::Printf(TEXT("Cannot cast from %s to %s."), *KindName(Kind), *KindName(Wanted)));
				return EValueKind::Error;
			}
			if (Kind != EValueKind::Float1 && Kind < Wanted)
			{
				AddError(Source, FString::Printf(TEXT("Cannot cast from smaller type %s to larger type %s."), *KindName(Kind), *KindName(Wanted)));
				return EValueKind::Error;
			}
			return Wanted;
		}

		static void CollectReached(UMaterialExpression* Root, TSet<const UMaterialExpression*>& Reached)
		{
			TArray<UMaterialExpression*> Stack;
			Stack.Push(Root);
			while (!Stack.IsEmpty())
			{
				UMaterialExpression* Current = Stack.Pop();
				if (Reached.Contains(Current))
				{
					continue;
				}
				Reached.Add(Current);
				for (int32 Index = 0; Index < Current->CountInputs(); ++Index)
				{
					const FExpressionInput* Input = Current->GetInput(Index);
					if (Input && Input->Expression)
					{
						Stack.Push(Input->Expression);
					}
				}
			}
		}

		void AddError(const UMaterialExpression* Expression, const FString& Text)
		{
			Errors.Add(FString::Printf(TEXT("(Node %s) %s"), *NodeClassName(Expression), *Text));
		}

		UMaterial& Material;
		TArray<FString> OwnErrors;
		TArray<FString>& Errors;
		/** The functions whose bodies are being translated, outermost first. */
		TArray<const UMaterialFunctionInterface*> CallStack;
		/** What each input of the function being translated takes from its call. */
		TMap<const UMaterialExpressionFunctionInput*, EValueKind> Bound;
		TMap<const UMaterialExpression*, EVisit> Visits;
		TMap<const UMaterialExpression*, TArray<EValueKind>> Kinds;
	};
}

void UMaterial::ForceRecompileForRendering()
{
	TArray<FString> Errors;
	FMaterialShaderStatistics Statistics;
	MaterialTranslation::FTranslator(*this).Run(Errors, Statistics);
	if (!MaterialResource)
	{
		MaterialResource = MakeShared<FMaterialResource>();
	}
	MaterialResource->SetCompileResult(MoveTemp(Errors), Statistics);
}
