/*
 * Tests the create_material_expression and edit_material tools end to end: a fixture copies the
 * sample materials into a scratch project, loads the OrlixAI module and posts JSON to its server
 * on a free loopback port. Call returns the whole reply envelope, Data unwraps a successful one
 * and Edit builds a batch on top of Data. The tests then inspect the material objects, the saved
 * package text and the undo history. The module, the loaded packages and the undo buffer outlive a
 * single test, so SetUp and TearDown must reset them in a fixed order. One test also calls the
 * handler from a worker thread while the game thread is pumped.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "Engine/Texture2D.h"
#include "GameThreadPump.h"
#include "LoopbackHttp.h"
#include "MaterialEditor.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionShadingModel.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialFunction.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "ScopedTransaction.h"
#include "StringPrinters.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

/** A project's own expression class with the member kinds the engine's expressions do not all have. */
class UMaterialExpressionTestVectors : public UMaterialExpression
{
	// The class is registered by hand through the intrinsic macros, so its members become visible
	// to reflection only through the AddNativeProperty calls in the matching implementation block.
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTestVectors, UMaterialExpression, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UMaterialExpressionTestVectors() = default;

	// Starts at zero, which lets a test tell components that were written from those left out.
	FVector Direction = FVector(0.0, 0.0, 0.0);
	// A struct kind that set_property refuses; the expected error names it 'Vector2D'.
	FVector2D Tiling = FVector2D(1.0, 1.0);
	// A double rather than a float, to show that 0.1 keeps its precision and that 1e300 is
	// accepted here although a float property refuses it.
	double Strength = 0.0;
	// An array member, there to be refused as an unsupported property type.
	TArray<float> Weights;
};

// Each member is registered under its own name with CPF_Edit. A member missing here could not be
// found by name, and set_property answers "is not editable" for members the details panel does not
// show, so a new member needs the flag to reach the type checks.
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTestVectors, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Direction"), &UMaterialExpressionTestVectors::Direction, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Tiling"), &UMaterialExpressionTestVectors::Tiling, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Strength"), &UMaterialExpressionTestVectors::Strength, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Weights"), &UMaterialExpressionTestVectors::Weights, CPF_Edit);
})

// Expression creation and graph edit batches through the real tool server, on a copy of the sample project's
// materials (saved and compared as files) and on materials made in memory.
namespace
{
	// The token the other suite of this program uses: the server keeps the first one it reads for the process.
	const char* const EditToken = "material-tools-token";
	// The package name is used for unloading, while the longer object path below is used for
	// loading; both must name the same sample.
	const TCHAR* const RockPackage = TEXT("/Game/Materials/M_Rock");
	const TCHAR* const RockPath = TEXT("/Game/Materials/M_Rock.M_Rock");
	// M_Rock: Constant3Vector_1 -> Multiply_0.A, ScalarParameter_0 (Brightness) -> Multiply_0.B, Multiply_0 -> BaseColor,
	// Constant_1 -> Roughness.
	const TCHAR* const RockColor = TEXT("MaterialExpressionConstant3Vector_1");
	// These ids are object names stored in the sample's package, so they have to change together
	// with the sample file.
	const TCHAR* const RockBrightness = TEXT("MaterialExpressionScalarParameter_0");
	const TCHAR* const RockMultiply = TEXT("MaterialExpressionMultiply_0");
	const TCHAR* const RockRoughness = TEXT("MaterialExpressionConstant_1");

	// Sets up one project, one server and one client per test. Assets come either from the copied
	// sample, through Rock, or from memory, through MakeAsset.
	class MaterialEditToolsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Runs before the copy because a package still loaded from an earlier test would be
			// found in memory, and the newly copied file would not be read.
			UnloadSamples();
			// Copies the samples so that tests can save over them without touching the source
			// tree. Existing files are overwritten, so every test starts from the same contents.
			std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content/Materials", TCHAR_TO_UTF8(*(Project.GetContentDir() + TEXT("Materials"))),
				std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
			LoadEditorModules();
			// The true argument makes the search synchronous, so the copied files are in the
			// registry before the first request arrives.
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			// The port and token variables are fixture members and thus already set when the
			// module loads. The assertion that follows confirms that loading also started the
			// server.
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
			// Clears steps left by setup or by an earlier test, so that "<nothing to undo>" is a
			// meaningful expectation.
			GEditor->ResetTransaction(INVTEXT("test start"));
		}

		void TearDown() override
		{
			UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
			// Editors are closed while their assets are still loaded; a later step unloads the
			// packages those editors work on.
			for (UObject* Asset : Subsystem->GetAllEditedAssets())
			{
				Subsystem->CloseAllEditorsForAsset(Asset);
			}
			// The module goes before the packages, so its server is no longer there to handle
			// requests on materials being unloaded.
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			UnloadSamples();
			// Unloads what MakeAsset registered, so a later test can reuse a name such as M_Fail
			// without finding the old object.
			for (const FString& Package : MadePackages)
			{
				UnloadTestPackage(*Package);
			}
			GEditor->ResetTransaction(INVTEXT("test end"));
		}

		static void UnloadSamples()
		{
			UnloadTestPackage(RockPackage);
			UnloadTestPackage(TEXT("/Game/Materials/MI_Rock_Dark"));
		}

		static UMaterial* Rock() { return LoadObject<UMaterial>(nullptr, RockPath); }

		/** An asset made in memory as the editor's factories make one (transactional); moved away after the test. */
		template <typename T>
		T* MakeAsset(const TCHAR* Name)
		{
			// Package and object share the name: "M_New" gives the path /Game/Tests/M_New.M_New,
			// and requests may use the shorter /Game/Tests/M_New.
			const FString PackageName = FString(TEXT("/Game/Tests/")) + Name;
			MadePackages.Add(PackageName);
			// RF_Transactional lets the undo system record the object, without which the undo
			// checks would see no change taken back. RF_Standalone keeps it through garbage
			// collection although nothing refers to it.
			return NewObject<T>(CreatePackage(*PackageName), T::StaticClass(), Name, RF_Public | RF_Standalone | RF_Transactional);
		}

		template <typename T>
		static T* Add(UMaterial* Target, const TCHAR* Name)
		{
			// The object name doubles as the node id in requests, so tests can address "Scalar" or
			// "Times" without asking the tool for an id. RF_Transactional is needed here too,
			// since undo records each node as its own object.
			T* Expression = NewObject<T>(Target, T::StaticClass(), FName(Name), RF_Transactional);
			// Sets both directions of ownership by hand: the node points to its material, and the
			// material lists the node. The list keeps the order of the calls, which some tests
			// index into.
			Expression->Material = Target;
			Target->Expressions.Add(Expression);
			return Expression;
		}

		/** Saves the material's package and gives the file's text. */
		static FString SavedText(UMaterial* Material)
		{
			// Really writes the package each time, so comparing two results compares everything
			// that is serialized, links and positions included, and not just the fields a test
			// thought of.
			EXPECT_TRUE(SaveTestAsset(Material));
			return ReadSavedPackageText(*Material->GetOutermost()->GetName());
		}

		TSharedRef<FJsonObject> Call(const char* Tool, const FString& Body) const
		{
			// The token header must match the value in the environment variable. Refused requests
			// also answer with HTTP status 200; their failure is told by the envelope's "success"
			// field.
			const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Tool, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", EditToken}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// A body that does not parse yields an empty object, so callers always hold a valid
			// reference and the test goes on to report the failure.
			return Envelope.IsValid() ? Envelope.ToSharedRef() : MakeShared<FJsonObject>();
		}

		TSharedRef<FJsonObject> Data(const char* Tool, const FString& Body) const
		{
			const TSharedRef<FJsonObject> Envelope = Call(Tool, Body);
			// Checks the envelope only. A batch with failed operations still passes here, because
			// the outcome of each operation is reported inside the data.
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// Falls back to an empty object when there is no data, so later field checks fail
			// instead of reading through a null pointer.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? Found->ToSharedRef() : MakeShared<FJsonObject>();
		}

		/** The data of an edit_material batch (a JSON array text) on a material. */
		TSharedRef<FJsonObject> Edit(const FString& Material, const FString& Operations, bool bAtomic = false) const
		{
			// The texts are pasted in without escaping: Material must hold no quotes or
			// backslashes, and Operations must already be valid JSON. The atomic member is left
			// out unless asked for, which also covers the tool's default.
			return Data("edit_material", FString::Printf(TEXT("{\"material\":\"%s\",\"operations\":%s%s}"), *Material, *Operations,
												  bAtomic ? TEXT(",\"atomic\":true") : TEXT("")));
		}

		// Keeps the order of the reply, which is the order of the operations sent, so a result can
		// be matched to its request by position.
		static TArray<TSharedPtr<FJsonObject>> Results(const FJsonObject& Batch)
		{
			TArray<TSharedPtr<FJsonObject>> Out;
			for (const TSharedPtr<FJsonValue>& Value : Batch.GetArrayField(TEXT("operations")))
			{
				Out.Add(Value->AsObject());
			}
			return Out;
		}

		static FString ErrorOf(const TSharedPtr<FJsonObject>& Result)
		{
			FString Error;
			// The placeholder gives success a printable value, so one comparison covers both
			// outcomes and a failure message shows the unexpected error text.
			return Result->TryGetStringField(TEXT("error"), Error) ? Error : FString(TEXT("<none>"));
		}

		static TArray<FString> Strings(const TArray<TSharedPtr<FJsonValue>>& Values)
		{
			TArray<FString> Out;
			for (const TSharedPtr<FJsonValue>& Value : Values)
			{
				Out.Add(Value->AsString());
			}
			return Out;
		}

		static FString UndoTitle()
		{
			FText Title;
			// CanUndo both answers whether a step exists and fills in its title; the title names
			// the step that the next undo would take back.
			return GEditor->Trans->CanUndo(&Title) ? Title.ToString() : FString(TEXT("<nothing to undo>"));
		}

		// Package names, not object pointers, so the list stays usable whatever happens to the
		// objects during the test.
		TArray<FString> MadePackages;

	private:
		// The order of these members matters. They are built from top to bottom, so Port has its
		// value before the variable and the client use it, and they are destroyed from bottom to
		// top, with the client first and the home directory last.
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(EditToken)};
		FLoopbackHttpClient Client{Port};
	};
}

// Follows the path of a typical caller: create nodes, keep the ids from the replies, then set
// values and wire by those ids in one batch.
TEST_F(MaterialEditToolsTest, CreatedNodesAreWiredIntoBaseColorByTheirIds)
{
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_New"));
	const FString Path = Material->GetPathName();
	const TSharedRef<FJsonObject> Color = Data("create_material_expression", FString::Printf(TEXT("{\"material\":\"%s\",\"node\":\"Constant3Vector\"}"), *Path));
	// Sends a parameter name to a node type that has none. The request must still succeed, and the
	// reply must not claim that a name was set.
	const TSharedRef<FJsonObject> Multiply =
		Data("create_material_expression", FString::Printf(TEXT("{\"material\":\"%s\",\"node\":\"Multiply\",\"parameter_name\":\"Ignored\"}"), *Path));
	const FString ColorId = Color->GetStringField(TEXT("id"));
	const FString MultiplyId = Multiply->GetStringField(TEXT("id"));
	ASSERT_FALSE(ColorId.IsEmpty());
	ASSERT_FALSE(MultiplyId.IsEmpty());
	EXPECT_EQ(Color->GetStringField(TEXT("class")), TEXT("Constant3Vector"));
	// No position was sent, so the node lands at 0.
	EXPECT_EQ(Multiply->GetNumberField(TEXT("pos_x")), 0);
	EXPECT_FALSE(Multiply->HasField(TEXT("parameter_name"))) << "only parameter nodes take a name";
	EXPECT_FALSE(Multiply->HasField(TEXT("material")));
	EXPECT_EQ(Multiply->GetStringField(TEXT("note")),
		TEXT("Node created. Use edit_material to set property values and wire connections by this node's id, then compile_material to verify."));
	EXPECT_EQ(UndoTitle(), TEXT("Create Material Expression"));

	// The first node's id is sent in lower case and the property as "basecolor", so the batch
	// passes only if both are matched without regard to case. The connection to A reads a node
	// whose value was set earlier in the same batch.
	const TSharedRef<FJsonObject> Batch = Edit(Path, FString::Printf(TEXT("[{\"action\":\"set_property\",\"node\":\"%s\",\"property\":\"Constant\",\"value\":[1,0,0]},"
																		 "{\"action\":\"connect\",\"from_node\":\"%s\",\"to_node\":\"%s\",\"to_input\":\"A\"},"
																		 "{\"action\":\"connect\",\"from_node\":\"%s\",\"to_property\":\"basecolor\"}]"),
													   *ColorId, *ColorId.ToLower(), *MultiplyId, *MultiplyId));
	EXPECT_TRUE(Batch->GetBoolField(TEXT("applied")));
	EXPECT_EQ(Batch->GetNumberField(TEXT("failures")), 0);
	EXPECT_TRUE(Batch->GetBoolField(TEXT("compiled")));
	EXPECT_EQ(Batch->GetStringField(TEXT("material")), Path);
	// Walks the graph backwards from the material's root, so a wrong link at any stage breaks the
	// chain here instead of being hidden by a successful reply.
	UMaterialExpressionMultiply* MultiplyNode = Cast<UMaterialExpressionMultiply>(Material->BaseColor.Expression);
	ASSERT_NE(MultiplyNode, nullptr);
	EXPECT_EQ(MultiplyNode->GetName(), MultiplyId);
	const UMaterialExpressionConstant3Vector* ColorNode = Cast<UMaterialExpressionConstant3Vector>(MultiplyNode->A.Expression);
	ASSERT_NE(ColorNode, nullptr);
	EXPECT_EQ(ColorNode->Constant, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)) << "three elements give alpha 1";

	// A parameter node takes its name; the creation is one undo step that takes the node away again.
	UMaterial* Empty = MakeAsset<UMaterial>(TEXT("M_Param"));
	// 2147483647 is the largest int32. Sending the limit itself shows the range check is
	// inclusive; the values one past either end are covered by the refused requests further on.
	const TSharedRef<FJsonObject> Parameter = Data("create_material_expression",
		TEXT("{\"material\":\"/Game/Tests/M_Param\",\"node\":\"ScalarParameter\",\"parameter_name\":\"Gloss\",\"pos_x\":2147483647,\"pos_y\":-40}"));
	EXPECT_EQ(Parameter->GetStringField(TEXT("parameter_name")), TEXT("Gloss"));
	EXPECT_EQ(Parameter->GetNumberField(TEXT("pos_x")), MAX_int32) << "the whole int32 range is a position";
	EXPECT_EQ(Parameter->GetNumberField(TEXT("pos_y")), -40);
	ASSERT_EQ(Empty->GetExpressions().Num(), 1);
	// The newest step is the creation in M_Param, so a single undo empties that material.
	EXPECT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Empty->GetExpressions().Num(), 0);
}

TEST_F(MaterialEditToolsTest, EveryParameterKindTakesItsNameAndAnUnnamedOneTakesAFreeDefault)
{
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_ParameterNames"));
	const FString Path = Material->GetPathName();
	// Leaves parameter_name out entirely when Name is null, which is different from sending an
	// empty text. It returns a std::string because FString's == ignores case, while the name's
	// spelling has to match exactly.
	const auto Create = [this, &Path](const TCHAR* Node, const TCHAR* Name)
	{
		const FString NameField = Name ? FString::Printf(TEXT(",\"parameter_name\":\"%s\""), Name) : FString();
		const TSharedRef<FJsonObject> Created = Data("create_material_expression", FString::Printf(TEXT("{\"material\":\"%s\",\"node\":\"%s\"%s}"), *Path, Node, *NameField));
		return std::string(TCHAR_TO_UTF8(*Created->GetStringField(TEXT("parameter_name"))));
	};
	// A texture parameter is no scalar or vector parameter, but its name is set and answered all the same.
	EXPECT_EQ(Create(TEXT("TextureSampleParameter2D"), TEXT("BaseColorMap")), "BaseColorMap");
	// Unnamed, a parameter takes "Param", then the first number free among its own class.
	EXPECT_EQ(Create(TEXT("ScalarParameter"), nullptr), "Param");
	// "Param" is taken by the scalar parameter before it, so the number 1 is added. The vector
	// parameter that follows gets plain "Param" again, because names are counted per class.
	EXPECT_EQ(Create(TEXT("ScalarParameter"), nullptr), "Param_1");
	EXPECT_EQ(Create(TEXT("VectorParameter"), nullptr), "Param") << "a vector parameter does not clash with a scalar one";
	EXPECT_EQ(Create(TEXT("TextureSampleParameter2D"), nullptr), "Param");

	// Reads the names from the nodes as well, since the reply alone would not show that a texture
	// parameter's name was stored.
	TArray<FName> TextureNames;
	for (const UMaterialExpression* Expression : Material->GetExpressions())
	{
		if (const UMaterialExpressionTextureSampleParameter* Texture = Cast<UMaterialExpressionTextureSampleParameter>(Expression))
		{
			TextureNames.Add(Texture->ParameterName);
		}
	}
	ASSERT_EQ(TextureNames.Num(), 2);
	// The names are compared as case-sensitive text because FName equality ignores case. Index 0
	// is the node created first, as the expression list keeps creation order.
	EXPECT_TRUE(TextureNames[0].ToString().Equals(TEXT("BaseColorMap"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(TextureNames[1].ToString().Equals(TEXT("Param"), ESearchCase::CaseSensitive));
}

TEST_F(MaterialEditToolsTest, NodeNamesResolveInEveryWrittenForm)
{
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Names"));
	// Covers the short class name, the full class name without its U prefix, snake case and words
	// with a space. All four must resolve to the same class.
	for (const TCHAR* Node : {TEXT("TextureSample"), TEXT("MaterialExpressionTextureSample"), TEXT("texture_sample"), TEXT("Texture Sample")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Node));
		const TSharedRef<FJsonObject> Created = Data("create_material_expression", FString::Printf(TEXT("{\"material\":\"/Game/Tests/M_Names\",\"node\":\"%s\"}"), Node));
		EXPECT_EQ(Created->GetStringField(TEXT("class")), TEXT("TextureSample"));
	}
	// Four requests with four nodes also shows that a repeated type adds a new node and does not
	// return the earlier one.
	EXPECT_EQ(Material->GetExpressions().Num(), 4);
}

TEST_F(MaterialEditToolsTest, BadRequestsFailBeforeAnythingChanges)
{
	UMaterial* Material = Rock();
	ASSERT_NE(Material, nullptr);
	// The saved text is the reference for the whole table. It is compared once at the end, so a
	// change made by any of the refused requests would show up.
	const FString Before = SavedText(Material);
	struct FCase
	{
		const char* Tool;
		FString Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const char* Reason;
	};
	const FCase Cases[] = {
		{"create_material_expression", TEXT("[1]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), "not an object"},
		{"create_material_expression", TEXT("{\"node\":\"Add\"}"), TEXT("MISSING_FIELD"), TEXT("'material' is required"), "no material"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"\"}"), TEXT("MISSING_FIELD"),
			TEXT("'node' (expression type, e.g. \"Multiply\") is required"), "empty node"},
		{"create_material_expression", TEXT("{\"material\":\"/Game/Materials/MI_Rock_Dark\",\"node\":\"Add\"}"), TEXT("MATERIAL_NOT_FOUND"),
			TEXT("Base material not found (instances cannot hold expressions): /Game/Materials/MI_Rock_Dark"), "an instance holds no expressions"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Frobnicate\"}"), TEXT("UNKNOWN_NODE_TYPE"),
			TEXT("Could not resolve expression type 'Frobnicate'"), "no such expression"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Add\",\"pos_x\":5,\"pos_y\":\"1") + FString::ChrN(400, TEXT('0')) + TEXT("\"}"),
			TEXT("INVALID_VALUE"), TEXT("'pos_y' must be a whole number from -2147483648 to 2147483647"), "a position whose digits pass the double range has no place to go"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Add\",\"pos_x\":1e308}"), TEXT("INVALID_VALUE"), TEXT("'pos_x' must be a whole number from -2147483648 to 2147483647"),
			"a position far past int32 is refused, not saturated"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Add\",\"pos_x\":2147483648}"), TEXT("INVALID_VALUE"), TEXT("'pos_x' must be a whole number from -2147483648 to 2147483647"),
			"one past int32"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Add\",\"pos_y\":-2147483649}"), TEXT("INVALID_VALUE"), TEXT("'pos_y' must be a whole number from -2147483648 to 2147483647"),
			"one below int32"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Add\",\"pos_x\":1.5}"), TEXT("INVALID_VALUE"), TEXT("'pos_x' must be a whole number from -2147483648 to 2147483647"), "a fraction"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"ScalarParameter\",\"parameter_name\":\"P\\u0000Q\"}"), TEXT("INVALID_NAME"),
			TEXT("Invalid parameter name 'P\\u0000Q': it holds U+0000 at position 1; names may not hold control characters, text-direction marks or zero-width characters"),
			"a parameter name with a NUL is not made as its first part"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"ScalarParameter\",\"parameter_name\":\"Gloss\\u202E\"}"), TEXT("INVALID_NAME"),
			TEXT("Invalid parameter name 'Gloss\\u202E': it holds U+202E at position 5; names may not hold control characters, text-direction marks or zero-width characters"),
			"a parameter name with a text-direction override"},
		{"create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"ScalarParameter\",\"parameter_name\":\"") + FString::ChrN(1024, TEXT('P')) + TEXT("\"}"),
			TEXT("INVALID_NAME"), TEXT("Invalid parameter name: it is 1024 characters long; a name holds at most 1023"), "a parameter name past the engine's length"},
		{"edit_material", TEXT("not json"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), "not JSON"},
		{"edit_material", TEXT(""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), "an empty body"},
		{"edit_material", TEXT("{\"material\":[\"M_Rock\"],\"operations\":[{}]}"), TEXT("MISSING_FIELD"), TEXT("'material' is required"), "material not a string"},
		{"edit_material", TEXT("{\"material\":\"M_Rock\",\"operations\":[]}"), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"),
			"no operations"},
		{"edit_material", TEXT("{\"material\":\"M_Rock\",\"operations\":{\"action\":\"delete_node\"}}"), TEXT("MISSING_FIELD"),
			TEXT("'operations' must be a non-empty array"), "operations not an array"},
		{"edit_material", TEXT("{\"material\":\"/Game/Materials/MI_Rock_Dark\",\"operations\":[{}]}"), TEXT("MATERIAL_NOT_FOUND"),
			TEXT("Base material not found (instances are edited via parameters): /Game/Materials/MI_Rock_Dark"), "instances are edited elsewhere"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedRef<FJsonObject> Envelope = Call(Case.Tool, Case.Body);
		// Asserted, since a request that succeeded would have no error object to read below.
		ASSERT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
	}
	// "Texture" is close to several node types but names none, so the reply is expected to give
	// near matches first and the general hint second.
	const TSharedRef<FJsonObject> Unknown = Call("create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"Texture\"}"));
	const TArray<TSharedPtr<FJsonValue>>& Suggestions = Unknown->GetObjectField(TEXT("error"))->GetArrayField(TEXT("suggestions"));
	ASSERT_EQ(Suggestions.Num(), 2);
	EXPECT_TRUE(Suggestions[0]->AsString().StartsWith(TEXT("Did you mean: "))) << TCHAR_TO_UTF8(*Suggestions[0]->AsString());
	EXPECT_EQ(Suggestions[1]->AsString(), TEXT("Use the friendly node name, e.g. Multiply, Add, Lerp, TextureSample, ScalarParameter, Constant3Vector"));
	// Neither the saved text nor the undo history may differ, so a refused request must stop
	// before it opens an undo step.
	EXPECT_EQ(SavedText(Material), Before);
	EXPECT_EQ(UndoTitle(), TEXT("<nothing to undo>"));
}

// All rows go out as one batch, so the test also shows that a failed operation does not stop those
// after it.
TEST_F(MaterialEditToolsTest, EachFailedOperationSaysWhyAndTheBatchGoesOn)
{
	// Four nodes with known inputs: a constant has none, OneMinus has one without a name, and
	// Multiply has A and B. Doomed exists only to be deleted halfway through the batch.
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Fail"));
	Add<UMaterialExpressionConstant>(Material, TEXT("Scalar"));
	Add<UMaterialExpressionOneMinus>(Material, TEXT("Invert"));
	Add<UMaterialExpressionMultiply>(Material, TEXT("Times"));
	Add<UMaterialExpressionConstant>(Material, TEXT("Doomed"));
	struct FCase
	{
		const TCHAR* Operation;
		const TCHAR* Error;
		const char* Reason;
	};
	// The order of the rows matters. The first delete of Doomed, at index 14, succeeds, and the
	// three rows after it depend on the node being gone within the same batch.
	const FCase Cases[] = {
		{TEXT("7"), TEXT("operation is not an object"), "a number"},
		{TEXT("\"connect\""), TEXT("operation is not an object"), "a string"},
		{TEXT("{}"), TEXT("unknown action ''"), "no action"},
		{TEXT("{\"action\":\"explode\"}"), TEXT("unknown action 'explode'"), "an action of no tool"},
		{TEXT("{\"action\":\"CONNECT\",\"from_node\":\"Nope\",\"to_node\":\"Times\"}"), TEXT("from_node 'Nope' not found"), "upper-case action, missing source"},
		{TEXT("{\"action\":\"connect\",\"from_node\":\"Scalar\",\"to_node\":\"Nope\"}"), TEXT("to_node 'Nope' not found"), "missing target"},
		{TEXT("{\"action\":\"connect\",\"from_node\":\"Scalar\",\"to_property\":\"SpecularColor\"}"), TEXT("unknown material property 'SpecularColor'"),
			"an output outside the table"},
		{TEXT("{\"action\":\"connect\",\"from_node\":\"Scalar\",\"from_output\":\"RGB\",\"to_property\":\"Metallic\"}"),
			TEXT("could not connect to property 'Metallic' (check from_output name)"), "an output the node does not have"},
		{TEXT("{\"action\":\"connect\",\"from_node\":\"Scalar\",\"to_node\":\"Times\",\"to_input\":\"C\"}"),
			TEXT("connection rejected (to_input='C'). Valid inputs on 'Times': [0] \"A\", [1] \"B\". Verify from_output and value types too."),
			"an input the node does not have"},
		{TEXT("{\"action\":\"disconnect\",\"to_node\":\"Invert\",\"to_input\":\"X\"}"),
			TEXT("input 'X' not found on 'Invert'. Valid inputs: [0] \"\" (unnamed — pass to_input:\"\")"), "an unnamed input is listed as such"},
		{TEXT("{\"action\":\"disconnect\",\"to_node\":\"Scalar\"}"), TEXT("input '' not found on 'Scalar'. Valid inputs: (no inputs)"), "a node without inputs"},
		{TEXT("{\"action\":\"disconnect\",\"to_property\":\"Nope\"}"), TEXT("unknown material property 'Nope'"), "disconnect from an unknown output"},
		{TEXT("{\"action\":\"set_property\",\"node\":\"Scalar\",\"property\":\"R\"}"), TEXT("'value' is required for set_property"), "no value"},
		{TEXT("{\"action\":\"set_property\",\"node\":\"Ghost\",\"property\":\"R\",\"value\":1}"), TEXT("node 'Ghost' not found"), "no such node"},
		{TEXT("{\"action\":\"delete_node\",\"node\":\"Doomed\"}"), nullptr, "a delete"},
		{TEXT("{\"action\":\"delete_node\",\"node\":\"Doomed\"}"), TEXT("node 'Doomed' not found"), "deleted twice in one batch"},
		{TEXT("{\"action\":\"set_property\",\"node\":\"Doomed\",\"property\":\"R\",\"value\":1}"), TEXT("node 'Doomed' not found"), "used after deletion"},
		{TEXT("{\"action\":\"connect\",\"from_node\":\"Doomed\",\"to_node\":\"Times\"}"), TEXT("from_node 'Doomed' not found"), "wired after deletion"},
	};
	FString Operations;
	for (const FCase& Case : Cases)
	{
		// The first row opens the array and later rows add a comma; the closing bracket is added
		// at the call. The rows are raw JSON, so some can be a bare number or a string instead of
		// an object.
		Operations += (Operations.IsEmpty() ? TEXT("[") : TEXT(",")) + FString(Case.Operation);
	}
	const TSharedRef<FJsonObject> Batch = Edit(TEXT("/Game/Tests/M_Fail"), Operations + TEXT("]"));
	// The class name is needed because the new variable already hides the method of the same name
	// inside its own initializer.
	const TArray<TSharedPtr<FJsonObject>> Results = MaterialEditToolsTest::Results(*Batch);
	ASSERT_EQ(Results.Num(), UE_ARRAY_COUNT(Cases));
	int32 Failures = 0;
	for (int32 Index = 0; Index < Results.Num(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Reason);
		EXPECT_EQ(Results[Index]->GetNumberField(TEXT("index")), Index);
		EXPECT_EQ(Results[Index]->GetBoolField(TEXT("success")), Cases[Index].Error == nullptr);
		EXPECT_EQ(ErrorOf(Results[Index]), Cases[Index].Error ? Cases[Index].Error : TEXT("<none>"));
		// Counts the expected failures from the table itself, so adding a row keeps the total
		// right. With the present 18 rows it comes to 17.
		Failures += Cases[Index].Error ? 1 : 0;
	}
	// The fixed indexes 0, 2 and 4 stand for the bare number, the empty object and the upper-case
	// action, so they move if rows are inserted above them.
	EXPECT_FALSE(Results[0]->HasField(TEXT("action"))) << "a non-object has no action";
	EXPECT_EQ(Results[2]->GetStringField(TEXT("action")), TEXT("")) << "an absent action is reported empty";
	EXPECT_EQ(Results[4]->GetStringField(TEXT("action")), TEXT("CONNECT")) << "the action as sent";
	EXPECT_TRUE(Batch->GetBoolField(TEXT("applied")));
	EXPECT_EQ(Batch->GetNumberField(TEXT("failures")), Failures);
	// Four nodes were added and one was deleted. The failed operations must neither add nor remove
	// any.
	EXPECT_EQ(Material->GetExpressions().Num(), 3);
}

TEST_F(MaterialEditToolsTest, DisconnectAndDeleteClearWhatReadTheNode)
{
	UMaterial* Material = Rock();
	ASSERT_NE(Material, nullptr);
	// The two inputs of the multiply are emptied in different ways: B by a disconnect, with its
	// name in lower case, and A by deleting the node that feeds it.
	const TSharedRef<FJsonObject> Batch = Edit(TEXT("M_Rock"), FString::Printf(TEXT("[{\"action\":\"disconnect\",\"to_node\":\"%s\",\"to_input\":\"b\"},"
																					 "{\"action\":\"disconnect\",\"to_property\":\"Roughness\"},"
																					 "{\"action\":\"delete_node\",\"node\":\"%s\"}]"),
																	RockMultiply, RockColor));
	EXPECT_EQ(Batch->GetNumberField(TEXT("failures")), 0);
	const UMaterialExpressionMultiply* Multiply = Cast<UMaterialExpressionMultiply>(Material->BaseColor.Expression);
	ASSERT_NE(Multiply, nullptr);
	EXPECT_EQ(Multiply->A.Expression, nullptr) << "the deleted node's reader is cleared";
	EXPECT_EQ(Multiply->B.Expression, nullptr) << "input names match ignoring case";
	EXPECT_EQ(Material->Roughness.Expression, nullptr);
	// The sample has four nodes and one is deleted. Brightness and the roughness constant are no
	// longer wired but stay in the material, so a disconnect does not remove the source node.
	EXPECT_EQ(Material->GetExpressions().Num(), 3);
	EXPECT_EQ(Batch->GetArrayField(TEXT("compile_errors")).Num(), 0) << "open multiply inputs use their constants";

	// A connect that closes a loop is carried out; the compile reports the cycle.
	const TSharedRef<FJsonObject> Cycle = Edit(TEXT("M_Rock"),
		FString::Printf(TEXT("[{\"action\":\"connect\",\"from_node\":\"%s\",\"to_node\":\"%s\",\"to_input\":\"A\"}]"), RockMultiply, RockMultiply));
	// The multiply now feeds its own A input. The operation counts as done, so failures stays 0,
	// and the trouble shows only in the compile fields.
	EXPECT_EQ(Cycle->GetNumberField(TEXT("failures")), 0);
	EXPECT_FALSE(Cycle->GetBoolField(TEXT("compiled")));
	EXPECT_EQ(Strings(Cycle->GetArrayField(TEXT("compile_errors"))), (TArray<FString>{TEXT("(Node Multiply) Cycle detected in the material graph")}));
}

TEST_F(MaterialEditToolsTest, ChannelOutputsAndInputsAreWiredByTheirPinNamesAndKeptThroughASave)
{
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Channels"));
	Add<UMaterialExpressionVectorParameter>(Material, TEXT("Tint"));
	Add<UMaterialExpressionTextureSample>(Material, TEXT("Sample"));
	Add<UMaterialExpressionTextureCoordinate>(Material, TEXT("UV"));
	Add<UMaterialExpressionMultiply>(Material, TEXT("Times"));
	// The first six operations must succeed and the last two must fail. The failing ones use
	// "Coordinates", which is a member's name and not its pin's name, and "Green" in place of the
	// letter G.
	const TSharedRef<FJsonObject> Batch = Edit(TEXT("/Game/Tests/M_Channels"),
		TEXT("[{\"action\":\"set_property\",\"node\":\"Sample\",\"property\":\"Texture\",\"value\":\"/Engine/EngineResources/DefaultTexture\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Tint\",\"from_output\":\"g\",\"to_node\":\"Times\",\"to_input\":\"A\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Sample\",\"from_output\":\"A\",\"to_node\":\"Times\",\"to_input\":\"B\"},"
			 "{\"action\":\"connect\",\"from_node\":\"UV\",\"to_node\":\"Sample\",\"to_input\":\"UVs\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Times\",\"to_property\":\"Roughness\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Tint\",\"from_output\":\"B\",\"to_property\":\"Metallic\"},"
			 "{\"action\":\"connect\",\"from_node\":\"UV\",\"to_node\":\"Sample\",\"to_input\":\"Coordinates\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Tint\",\"from_output\":\"Green\",\"to_property\":\"Specular\"}]"));
	const TArray<TSharedPtr<FJsonObject>> Results = MaterialEditToolsTest::Results(*Batch);
	ASSERT_EQ(Results.Num(), 8);
	// Stops at 6 because the two refusals are checked below with their exact messages.
	for (int32 Index = 0; Index < 6; ++Index)
	{
		EXPECT_TRUE(Results[Index]->GetBoolField(TEXT("success"))) << Index << ": " << TCHAR_TO_UTF8(*ErrorOf(Results[Index]));
	}
	EXPECT_EQ(ErrorOf(Results[6]),
		TEXT("connection rejected (to_input='Coordinates'). Valid inputs on 'Sample': [0] \"UVs\", [1] \"Tex\", [2] \"Apply View MipBias\". Verify from_output and value types too."))
		<< "inputs go by the names of their pins, as the editor's library matches them";
	EXPECT_EQ(ErrorOf(Results[7]), TEXT("could not connect to property 'Specular' (check from_output name)")) << "a channel goes by its letter";
	EXPECT_TRUE(Batch->GetBoolField(TEXT("compiled"))) << TCHAR_TO_UTF8(*FString::Join(Strings(Batch->GetArrayField(TEXT("compile_errors"))), TEXT("; ")));

	// Reads the graph back through a second tool, so the names and indexes that edit_material
	// accepts are compared with those a caller is shown.
	const TSharedRef<FJsonObject> Described = Data("describe_material", TEXT("{\"material\":\"/Game/Tests/M_Channels\"}"));
	TMap<FString, TSharedPtr<FJsonObject>> ById;
	for (const TSharedPtr<FJsonValue>& Value : Described->GetArrayField(TEXT("expressions")))
	{
		ById.Add(Value->AsObject()->GetStringField(TEXT("id")), Value->AsObject());
	}
	// Checked before the map is indexed, because operator[] on a TMap needs the key to be there.
	ASSERT_TRUE(ById.Contains(TEXT("Tint")) && ById.Contains(TEXT("Sample")) && ById.Contains(TEXT("Times")));
	TArray<FString> TintOutputs;
	for (const TSharedPtr<FJsonValue>& Output : ById[TEXT("Tint")]->GetArrayField(TEXT("outputs")))
	{
		TintOutputs.Add(Output->AsObject()->GetStringField(TEXT("name")));
	}
	// The leading comma comes from the first output, which has no name. It also fixes the indexes
	// used below: 0 is the unnamed output, then R is 1, G is 2, B is 3 and A is 4.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(TintOutputs, TEXT(",")))), ",R,G,B,A") << "channel outputs answer to their letters";
	EXPECT_EQ(ById[TEXT("Sample")]->GetArrayField(TEXT("inputs"))[0]->AsObject()->GetStringField(TEXT("name")), TEXT("UVs"));
	const TSharedPtr<FJsonObject> TimesA = ById[TEXT("Times")]->GetArrayField(TEXT("inputs"))[0]->AsObject();
	EXPECT_EQ(TimesA->GetStringField(TEXT("from")), TEXT("Tint"));
	// The request asked for "g", which is output 2 in that list.
	EXPECT_EQ(TimesA->GetNumberField(TEXT("from_output")), 2);
	TMap<FString, FString> RootOutputs;
	for (const TSharedPtr<FJsonValue>& Root : Described->GetArrayField(TEXT("root_connections")))
	{
		RootOutputs.Add(Root->AsObject()->GetStringField(TEXT("property")), Root->AsObject()->GetStringField(TEXT("from_output")));
	}
	EXPECT_EQ(RootOutputs.FindRef(TEXT("Metallic")), TEXT("B")) << "a root names the channel it reads";

	// The checks from here on look at the reloaded material, so they test what was written to the
	// package and not what the batch left in memory.
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	const UMaterialExpressionMultiply* Times = Cast<UMaterialExpressionMultiply>(Reloaded->Roughness.Expression);
	ASSERT_NE(Times, nullptr);
	ASSERT_NE(Times->A.Expression, nullptr);
	EXPECT_EQ(Times->A.Expression->GetName(), TEXT("Tint"));
	EXPECT_EQ(Times->A.OutputIndex, 2);
	// Mask says that channels are selected, and the four flags say which. The output index alone
	// would not be enough, so both have to survive the save; here only green is on.
	EXPECT_EQ((TArray<int32>{Times->A.Mask, Times->A.MaskR, Times->A.MaskG, Times->A.MaskB, Times->A.MaskA}), (TArray<int32>{1, 0, 1, 0, 0}))
		<< "an input keeps the channels it reads";
	ASSERT_NE(Times->B.Expression, nullptr);
	EXPECT_EQ(Times->B.Expression->GetName(), TEXT("Sample"));
	// Index 4 is the texture sample's alpha output, where index 0 carries the colour.
	EXPECT_EQ(Times->B.OutputIndex, 4);
	EXPECT_EQ(Times->B.MaskA, 1);
	const UMaterialExpressionTextureSample* Sample = Cast<UMaterialExpressionTextureSample>(Times->B.Expression);
	ASSERT_NE(Sample, nullptr);
	ASSERT_NE(Sample->Coordinates.Expression, nullptr);
	EXPECT_EQ(Sample->Coordinates.Expression->GetName(), TEXT("UV"));
	ASSERT_NE(Reloaded->Metallic.Expression, nullptr);
	// The blue channel of Tint was wired straight to a root property, so its index and mask are
	// stored on the material itself instead of on a node's input.
	EXPECT_EQ(Reloaded->Metallic.OutputIndex, 3);
	EXPECT_EQ((TArray<int32>{Reloaded->Metallic.Mask, Reloaded->Metallic.MaskB}), (TArray<int32>{1, 1}));
}

TEST_F(MaterialEditToolsTest, AFunctionCallsInputsGoByTheirOwnNamesNotTheTypedNamesOfTheirPins)
{
	// A call of the engine's MakeFloat2, whose pins read "X (S)" and "Y (S)".
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Call"));
	Add<UMaterialExpressionConstant>(Material, TEXT("Half"));
	UMaterialExpressionMaterialFunctionCall* Call = Add<UMaterialExpressionMaterialFunctionCall>(Material, TEXT("Make"));
	Call->MaterialFunction = LoadObject<UMaterialFunction>(nullptr, TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat2.MakeFloat2"));
	ASSERT_NE(Call->MaterialFunction, nullptr);
	// Builds the call's inputs from the function it points to. Without this the node would have no
	// X or Y to connect to, and the count check below would fail.
	Call->UpdateFromFunctionResource();
	ASSERT_EQ(Call->FunctionInputs.Num(), 2);
	// Asks for Y by its own name and for X by its pin text with the type suffix. Only the first
	// may work, although both texts could be seen in the editor.
	const TSharedRef<FJsonObject> Batch = Edit(TEXT("/Game/Tests/M_Call"),
		TEXT("[{\"action\":\"connect\",\"from_node\":\"Half\",\"to_node\":\"Make\",\"to_input\":\"Y\"},"
			 "{\"action\":\"connect\",\"from_node\":\"Half\",\"to_node\":\"Make\",\"to_input\":\"X (S)\"}]"));
	const TArray<TSharedPtr<FJsonObject>> Results = MaterialEditToolsTest::Results(*Batch);
	ASSERT_EQ(Results.Num(), 2);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*ErrorOf(Results[0]))), "<none>");
	// Compared as std::string so that upper and lower case count; comparing two FStrings would
	// accept a message that differs only in case.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*ErrorOf(Results[1]))), TCHAR_TO_UTF8(TEXT("connection rejected (to_input='X (S)'). Valid inputs on 'Make': [0] \"X\", [1] \"Y\". Verify from_output and value types too.")))
		<< "the editor's library matches a call's inputs without their types";
	// Half was added first, so it is Expressions[0]. Y is the second input, index 1, and X must
	// have been left alone by the refused connection.
	EXPECT_EQ(Call->FunctionInputs[1].Input.Expression, Material->Expressions[0]);
	EXPECT_EQ(Call->FunctionInputs[0].Input.Expression, nullptr);
}

TEST_F(MaterialEditToolsTest, ABatchWithAFailureAppliesTheRestOrRollsBackWhole)
{
	UMaterial* Material = Rock();
	ASSERT_NE(Material, nullptr);
	// Saved before either batch, because it serves as the reference twice: after the roll-back and
	// after undoing the applied batch.
	const FString Original = SavedText(Material);
	// The failing operation stands between two that work, so the test covers changes made before a
	// failure as well as those made after it. The same text is sent twice, first as atomic and
	// then without.
	const FString Operations = FString::Printf(TEXT("[{\"action\":\"set_property\",\"node\":\"%s\",\"property\":\"R\",\"value\":0.25},"
													"{\"action\":\"connect\",\"from_node\":\"Missing\",\"to_property\":\"Metallic\"},"
													"{\"action\":\"delete_node\",\"node\":\"%s\"}]"),
		RockRoughness, RockColor);

	const TSharedRef<FJsonObject> RolledBack = Edit(TEXT("/Game/Materials/M_Rock"), Operations, true);
	EXPECT_FALSE(RolledBack->GetBoolField(TEXT("applied")));
	EXPECT_EQ(RolledBack->GetStringField(TEXT("status")), TEXT("rolled_back"));
	EXPECT_EQ(RolledBack->GetNumberField(TEXT("failures")), 1);
	const TArray<TSharedPtr<FJsonObject>> RolledBackResults = Results(*RolledBack);
	ASSERT_EQ(RolledBackResults.Num(), 3);
	EXPECT_TRUE(RolledBackResults[2]->GetBoolField(TEXT("success"))) << "the operations after a failure run too";
	// These fields describe a material that was changed and compiled, so a reply about a batch
	// that was taken back must not carry them.
	for (const TCHAR* Absent : {TEXT("material"), TEXT("compiled"), TEXT("compile_errors")})
	{
		EXPECT_FALSE(RolledBack->HasField(Absent)) << TCHAR_TO_UTF8(Absent);
	}
	// The deletion also cleared the multiply's A input, on another node than the one deleted.
	// Comparing the saved text shows that this side effect is reversed too.
	EXPECT_EQ(SavedText(Material), Original) << "the property write, the deletion and its cleared links are all taken back";
	EXPECT_EQ(UndoTitle(), TEXT("<nothing to undo>"));
	EXPECT_FALSE(GEditor->Trans->CanRedo()) << "a roll-back leaves no redo step";

	// Runs on a material that is back in its original state, so the numbers below come from this
	// batch alone.
	const TSharedRef<FJsonObject> Applied = Edit(TEXT("/Game/Materials/M_Rock"), Operations);
	EXPECT_TRUE(Applied->GetBoolField(TEXT("applied")));
	EXPECT_EQ(Applied->GetNumberField(TEXT("failures")), 1);
	EXPECT_TRUE(Applied->GetBoolField(TEXT("compiled")));
	EXPECT_EQ(Cast<UMaterialExpressionConstant>(Material->Roughness.Expression)->R, 0.25f);
	EXPECT_EQ(Cast<UMaterialExpressionMultiply>(Material->BaseColor.Expression)->A.Expression, nullptr);
	// One node of four is gone, while the failed connection changed nothing.
	EXPECT_EQ(Material->GetExpressions().Num(), 3);
	EXPECT_EQ(UndoTitle(), TEXT("Edit Material"));
	EXPECT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(SavedText(Material), Original) << "an applied batch is one undo step";
}

TEST_F(MaterialEditToolsTest, AnAtomicBatchThatCannotBeTakenBackSaysSoAndWhatStaysApplied)
{
	UMaterial* Material = Rock();
	ASSERT_NE(Material, nullptr);
	const FString Operations = FString::Printf(TEXT("[{\"action\":\"set_property\",\"node\":\"%s\",\"property\":\"R\",\"value\":0.25},"
													"{\"action\":\"connect\",\"from_node\":\"Missing\",\"to_property\":\"Metallic\"}]"),
		RockRoughness);
	// Declared outside the block so that the reply can still be checked once the outer transaction
	// has ended.
	TSharedPtr<FJsonObject> Batch;
	{
		// Another edit's transaction is open around the call: the batch's edits belong to it and stay.
		const FScopedTransaction Outer(INVTEXT("Someone else's edit"));
		Batch = Edit(TEXT("/Game/Materials/M_Rock"), Operations, true);
	}
	// Two different flags are in play: the envelope reports success, which Data has already
	// checked, while the batch's own "success" is false because the atomic promise was not kept.
	EXPECT_FALSE(Batch->GetBoolField(TEXT("success")));
	EXPECT_TRUE(Batch->GetBoolField(TEXT("applied")));
	EXPECT_EQ(Batch->GetStringField(TEXT("status")), TEXT("not_rolled_back"));
	EXPECT_EQ(Batch->GetNumberField(TEXT("failures")), 1);
	EXPECT_EQ(Batch->GetStringField(TEXT("message")),
		TEXT("atomic mode: 1 operation(s) failed, but the batch could not be rolled back: another undo transaction is still open around this call, and the batch's ")
		TEXT("edits belong to it. The operations that succeeded stay applied. Undo them in the editor, or fix the failing operations and send only those."));
	// Unlike a batch that was rolled back, this one left changes behind, so it is compiled and the
	// result is reported.
	EXPECT_TRUE(Batch->HasField(TEXT("compiled")));
	EXPECT_EQ(Cast<UMaterialExpressionConstant>(Material->Roughness.Expression)->R, 0.25f) << "the write the reply says stays";
}

TEST_F(MaterialEditToolsTest, SetPropertyWritesEachKindOrSaysWhyNot)
{
	// The second material is only a target for the attempt to repoint a node's owner, and the
	// texture serves as an asset that exists and can be found by path.
	UMaterial* Material = MakeAsset<UMaterial>(TEXT("M_Props"));
	UMaterial* Other = MakeAsset<UMaterial>(TEXT("M_Other"));
	UTexture2D* Texture = MakeAsset<UTexture2D>(TEXT("T_Probe"));
	auto* Color = Add<UMaterialExpressionConstant3Vector>(Material, TEXT("Color"));
	auto* Vectors = Add<UMaterialExpressionTestVectors>(Material, TEXT("Vectors"));
	auto* Coords = Add<UMaterialExpressionTextureCoordinate>(Material, TEXT("Coords"));
	Add<UMaterialExpressionShadingModel>(Material, TEXT("Model"));
	auto* Sample = Add<UMaterialExpressionTextureSample>(Material, TEXT("Sample"));
	auto* Param = Add<UMaterialExpressionScalarParameter>(Material, TEXT("Param"));
	const FString TexturePath = Texture->GetPathName();
	struct FCase
	{
		const TCHAR* Node;
		const TCHAR* Property;
		// The property's value as JSON text, so strings bring their own quotes. A text that starts
		// with a slash is the exception: the loop adds the quotes, which lets the texture row use
		// a path computed at run time.
		FString Value;
		const TCHAR* Error;
		// Looks at the node after the request. It is null where the error text is the only thing
		// checked; on refused rows that have it, it shows that the old value is still there.
		TFunction<bool()> Holds;
		const char* Reason;
	};
	// The rows run in order on the same nodes, so later ones rely on earlier values.
	// CoordinateIndex becomes 3, stays 3 when 2.9 is refused, becomes -2, and keeps -2 through the
	// out-of-range rows. In the same way the colour set by {"g":0.5} must still be there after the
	// later refused colours. Moving a row can therefore break the checks of others.
	const FCase Cases[] = {
		{TEXT("Color"), TEXT("Constant"), TEXT("[0.2,0.4,0.6,0.5]"), nullptr, [Color] { return Color->Constant == FLinearColor(0.2f, 0.4f, 0.6f, 0.5f); },
			"four elements set alpha"},
		{TEXT("Color"), TEXT("Constant"), TEXT("[1,2,3,4,5]"), nullptr, [Color] { return Color->Constant == FLinearColor(1.0f, 2.0f, 3.0f, 4.0f); },
			"elements after the fourth are ignored"},
		{TEXT("Color"), TEXT("Constant"), TEXT("{\"r\":0.1,\"g\":0.2,\"b\":0.3}"), nullptr,
			[Color] { return Color->Constant == FLinearColor(0.1f, 0.2f, 0.3f, 1.0f); }, "an object without a is opaque"},
		{TEXT("Color"), TEXT("Constant"), TEXT("{\"g\":0.5}"), nullptr, [Color] { return Color->Constant == FLinearColor(0.0f, 0.5f, 0.0f, 1.0f); },
			"a missing component is 0"},
		{TEXT("Color"), TEXT("constant"), TEXT("[1,2]"), TEXT("Expected [r,g,b,a] or {r,g,b,a} for color property"),
			[Color] { return Color->Constant == FLinearColor(0.0f, 0.5f, 0.0f, 1.0f); }, "two elements are no colour, and nothing is written"},
		{TEXT("Color"), TEXT("Constant"), TEXT("\"red\""), TEXT("Expected [r,g,b,a] or {r,g,b,a} for color property"), nullptr, "text is no colour"},
		{TEXT("Vectors"), TEXT("Direction"), TEXT("[1,2,3,4]"), nullptr, [Vectors] { return Vectors->Direction == FVector(1.0, 2.0, 3.0); },
			"a vector ignores the fourth element"},
		{TEXT("Vectors"), TEXT("Direction"), TEXT("{\"r\":4,\"b\":6}"), nullptr, [Vectors] { return Vectors->Direction == FVector(4.0, 0.0, 6.0); },
			"a vector object takes the colour keys; a missing one is 0"},
		{TEXT("Vectors"), TEXT("Direction"), TEXT("{\"x\":1,\"y\":2,\"z\":3}"), nullptr, [Vectors] { return Vectors->Direction == FVector(0.0, 0.0, 0.0); },
			"x, y and z are not read"},
		{TEXT("Vectors"), TEXT("Direction"), TEXT("true"), TEXT("Expected [x,y,z] for vector property"), nullptr, "a boolean is no vector"},
		{TEXT("Vectors"), TEXT("Tiling"), TEXT("[1,2]"), TEXT("Unsupported struct property type 'Vector2D'"), nullptr, "other structures name theirs"},
		{TEXT("Vectors"), TEXT("Strength"), TEXT("0.1"), nullptr, [Vectors] { return Vectors->Strength == 0.1; }, "a double keeps its precision"},
		{TEXT("Vectors"), TEXT("Weights"), TEXT("[1]"), TEXT("Unsupported property type for 'Weights'"), nullptr, "arrays are refused"},
		{TEXT("Coords"), TEXT("CoordinateIndex"), TEXT("3"), nullptr, [Coords] { return Coords->CoordinateIndex == 3; }, "a whole number"},
		{TEXT("Coords"), TEXT("CoordinateIndex"), TEXT("2.9"), TEXT("'CoordinateIndex' must be a whole number from -2147483648 to 2147483647"),
			[Coords] { return Coords->CoordinateIndex == 3; }, "a fraction is refused, not cut"},
		{TEXT("Coords"), TEXT("coordinateindex"), TEXT("-2"), nullptr, [Coords] { return Coords->CoordinateIndex == -2; }, "a negative one, any case"},
		{TEXT("Coords"), TEXT("CoordinateIndex"), TEXT("2147483648"), TEXT("'CoordinateIndex' must be a whole number from -2147483648 to 2147483647"),
			[Coords] { return Coords->CoordinateIndex == -2; }, "one past the range is refused, not saturated"},
		{TEXT("Coords"), TEXT("CoordinateIndex"), TEXT("-1e12"), TEXT("'CoordinateIndex' must be a whole number from -2147483648 to 2147483647"),
			[Coords] { return Coords->CoordinateIndex == -2; }, "far below it too"},
		{TEXT("Coords"), TEXT("UnMirrorV"), TEXT("true"), nullptr, [Coords] { return Coords->UnMirrorV && !Coords->UnMirrorU && Coords->VTiling == 1.0f; },
			"a bit field sets its own bit only"},
		{TEXT("Coords"), TEXT("UTiling"), TEXT("3"), nullptr, [Coords] { return Coords->UTiling == 3.0f && Coords->UnMirrorV; }, "a float"},
		{TEXT("Coords"), TEXT("UTiling"), TEXT("1e300"), TEXT("'UTiling' must be a finite number within the float range (about \u00B13.4e38)"),
			[Coords] { return Coords->UTiling == 3.0f; }, "a float past its range is refused, not stored as infinity"},
		{TEXT("Coords"), TEXT("CoordinateIndex"), TEXT("\"1") + FString::ChrN(400, TEXT('0')) + TEXT("\""),
			TEXT("'CoordinateIndex' must be a finite number within the float range (about \u00B13.4e38)"), [Coords] { return Coords->CoordinateIndex == -2; },
			"digits past the double range read as infinity, which no integer holds"},
		{TEXT("Vectors"), TEXT("Strength"), TEXT("1e300"), nullptr, [Vectors] { return Vectors->Strength == 1e300; }, "a double holds what a float cannot"},
		{TEXT("Color"), TEXT("Constant"), TEXT("[1,-1e39,0]"), TEXT("'Constant' must be a finite number within the float range (about \u00B13.4e38)"),
			[Color] { return Color->Constant == FLinearColor(0.0f, 0.5f, 0.0f, 1.0f); }, "a colour component past the float range"},
		{TEXT("Model"), TEXT("ShadingModel"), TEXT("2"), TEXT("Unsupported property type for 'ShadingModel'"), nullptr, "enumerations are refused"},
		{TEXT("Sample"), TEXT("Texture"), TexturePath, nullptr, [Sample, Texture] { return Sample->Texture == Texture; }, "a texture by path"},
		{TEXT("Sample"), TEXT("Texture"), TEXT("\"/Game/Tests/T_Missing\""), TEXT("Could not load asset '/Game/Tests/T_Missing' for property 'Texture'"),
			[Sample, Texture] { return Sample->Texture == Texture; }, "a path that loads nothing"},
		{TEXT("Sample"), TEXT("Texture"), TEXT("\"\""), nullptr, [Sample] { return Sample->Texture == nullptr; }, "empty text clears the reference"},
		{TEXT("Param"), TEXT("ParameterName"), TEXT("\"Gloss\""), nullptr, [Param] { return Param->ParameterName == FName(TEXT("Gloss")); }, "a name"},
		{TEXT("Param"), TEXT("ParameterName"), TEXT("\"Glo\\u0000ss\""),
			TEXT("Invalid ParameterName 'Glo\\u0000ss': it holds U+0000 at position 3; names may not hold control characters, text-direction marks or zero-width characters"),
			[Param] { return Param->ParameterName == FName(TEXT("Gloss")); }, "a name with a hidden character"},
		{TEXT("Param"), TEXT("ParameterName"), TEXT("\"") + FString::ChrN(1024, TEXT('G')) + TEXT("\""),
			TEXT("Invalid ParameterName: it is 1024 characters long; a name holds at most 1023"), [Param] { return Param->ParameterName == FName(TEXT("Gloss")); },
			"a name past the engine's length"},
		{TEXT("Param"), TEXT("Desc"), TEXT("\"shiny\""), nullptr, [Param] { return Param->Desc == TEXT("shiny"); }, "a string"},
		{TEXT("Param"), TEXT("Nope"), TEXT("1"), TEXT("'MaterialExpressionScalarParameter' has no property 'Nope'"), nullptr, "no such property"},
		{TEXT("Param"), TEXT("Material"), FString::Printf(TEXT("\"%s\""), *Other->GetPathName()),
			TEXT("Property 'Material' of 'MaterialExpressionScalarParameter' is not editable"), [Param, Material] { return Param->Material == Material; },
			"the owner pointer cannot move the node to another material"},
		{TEXT("Param"), TEXT("Function"), TEXT("\"\""), TEXT("Property 'Function' of 'MaterialExpressionScalarParameter' is not editable"), nullptr,
			"nor be cleared or set"},
		{TEXT("Param"), TEXT("MaterialExpressionEditorX"), TEXT("5"), TEXT("Property 'MaterialExpressionEditorX' of 'MaterialExpressionScalarParameter' is not editable"),
			nullptr, "other members the details panel does not show"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Quotes an unquoted path such as /Game/Tests/T_Probe.T_Probe. A path already written with
		// quotes starts with a quote character and passes unchanged.
		const FString Value = Case.Value.StartsWith(TEXT("/")) ? TEXT("\"") + Case.Value + TEXT("\"") : Case.Value;
		const TSharedRef<FJsonObject> Batch = Edit(TEXT("/Game/Tests/M_Props"),
			FString::Printf(TEXT("[{\"action\":\"set_property\",\"node\":\"%s\",\"property\":\"%s\",\"value\":%s}]"), Case.Node, Case.Property, *Value));
		// Each request holds one operation, so its result is at index 0. Sending the rows
		// separately allows the node to be inspected between them, which a single batch would not.
		const TSharedPtr<FJsonObject> Result = Results(*Batch)[0];
		EXPECT_EQ(Result->GetBoolField(TEXT("success")), Case.Error == nullptr);
		EXPECT_EQ(ErrorOf(Result), Case.Error ? Case.Error : TEXT("<none>"));
		if (Case.Holds)
		{
			EXPECT_TRUE(Case.Holds());
		}
	}
}

TEST_F(MaterialEditToolsTest, AMaterialOpenInTheEditorChangesOnlyItsWorkingCopy)
{
	UMaterial* Asset = Rock();
	ASSERT_NE(Asset, nullptr);
	// Saved before the editor opens, as the reference for the asset's file at the end of the test.
	const FString Original = SavedText(Asset);
	UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	ASSERT_TRUE(Subsystem->OpenEditorForAsset(Asset));
	FMaterialEditor* Editor = static_cast<FMaterialEditor*>(Subsystem->FindEditorForAsset(Asset, false));
	ASSERT_NE(Editor, nullptr);
	UMaterial* Working = Cast<UMaterial>(Editor->GetMaterialInterface());
	// Every later comparison between the copy and the asset depends on these being two objects.
	ASSERT_NE(Working, Asset);
	// One refresh of the editor is this sequence of three. The counts further down are multiples
	// of it: 3 after the creation and 6 after the applied batch.
	const TArray<FName> Notifications{TEXT("UpdateMaterialAfterGraphChange"), TEXT("ForceRefreshExpressionPreviews"), TEXT("NotifyExternalMaterialChange")};

	// Sent by short name while the editor is open. The new node has to appear in the working copy,
	// and the asset must still have its four nodes at the end.
	const TSharedRef<FJsonObject> Created = Data("create_material_expression", TEXT("{\"material\":\"M_Rock\",\"node\":\"OneMinus\",\"pos_x\":-700}"));
	const FString InvertId = Created->GetStringField(TEXT("id"));
	EXPECT_EQ(UndoTitle(), TEXT("Create Material Expression"));
	EXPECT_EQ(Editor->GetReceivedNotifications(), Notifications);
	EXPECT_EQ(Working->MaterialGraph->Nodes.Num(), 6) << "root, the four copies and the new node";

	// An atomic batch that fails takes the working copy back and does not refresh the editor.
	const TSharedRef<FJsonObject> RolledBack = Edit(TEXT("M_Rock"),
		FString::Printf(TEXT("[{\"action\":\"delete_node\",\"node\":\"%s\"},{\"action\":\"delete_node\",\"node\":\"Ghost\"}]"), RockBrightness), true);
	// The first operation really deletes the brightness node before the second one fails, so the
	// copy must get it back: four sample nodes plus the new one make 5.
	EXPECT_EQ(RolledBack->GetStringField(TEXT("status")), TEXT("rolled_back"));
	EXPECT_EQ(Working->GetExpressions().Num(), 5);
	// Still the three notifications of the creation, which shows that the rolled-back batch sent
	// none.
	EXPECT_EQ(Editor->GetReceivedNotifications().Num(), 3);

	// In process from a worker thread, as the agent calls it.
	FString ReplyText;
	// Atomic because the worker writes it while this thread polls it. It is set after ReplyText,
	// so the reply is complete once the flag reads true.
	std::atomic<bool> bDone = false;
	// Builds the arguments as objects instead of text, since this path hands them to the handler
	// without going through HTTP.
	std::thread Worker([&ReplyText, &bDone, &InvertId] {
		TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("material"), TEXT("/Game/Materials/M_Rock"));
		TSharedPtr<FJsonObject> Connect = MakeShared<FJsonObject>();
		Connect->SetStringField(TEXT("action"), TEXT("connect"));
		Connect->SetStringField(TEXT("from_node"), RockRoughness);
		Connect->SetStringField(TEXT("to_node"), InvertId);
		// Neither connection names an output or input. The constant's output goes to the single
		// input of the new node, and that node's output then replaces the constant as the source
		// of Roughness.
		TSharedPtr<FJsonObject> Root = MakeShared<FJsonObject>();
		Root->SetStringField(TEXT("action"), TEXT("connect"));
		Root->SetStringField(TEXT("from_node"), InvertId);
		Root->SetStringField(TEXT("to_property"), TEXT("Roughness"));
		Args->SetArrayField(TEXT("operations"), {MakeShared<FJsonValueObject>(Connect), MakeShared<FJsonValueObject>(Root)});
		ReplyText = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleEditMaterial, Args);
		bDone = true;
	});
	// Pumps here instead of joining straight away, so game-thread work the call may wait for can
	// run. It is an EXPECT on purpose: an ASSERT would leave the function before the join, and
	// destroying a thread that is still joinable ends the process.
	EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	Worker.join();
	// A plain text search, so it depends on the reply being printed with a space after the colon.
	EXPECT_NE(ReplyText.Find(TEXT("\"applied\": true")), INDEX_NONE) << TCHAR_TO_UTF8(*ReplyText);
	EXPECT_EQ(Working->Roughness.Expression->GetName(), InvertId);
	EXPECT_EQ(UndoTitle(), TEXT("Edit Material"));
	EXPECT_EQ(Editor->GetReceivedNotifications().Num(), 6) << "the batch refreshed the editor once";
	// The batch only rewired nodes, so the graph keeps the root and five expressions.
	EXPECT_EQ(Working->MaterialGraph->Nodes.Num(), 6);

	// Four nodes and the old roughness link, against five nodes and a new link in the copy.
	// Nothing reaches the asset until the editor applies its copy, which this test does not do.
	EXPECT_EQ(Asset->GetExpressions().Num(), 4) << "the asset is as it was";
	EXPECT_EQ(Asset->Roughness.Expression->GetName(), RockRoughness);
	// Saves the asset again while the editor is still open, so the edits in the working copy must
	// not show up in the asset's file either.
	EXPECT_EQ(SavedText(Asset), Original);
}
