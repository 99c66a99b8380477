#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
	class Server;
}

// One scripted answer of the mock model service.
struct FMockModelReply
{
	int Status = 200;
	std::string ContentType = "text/event-stream";
	std::string Body;
	// Send only the first CutAfterBytes bytes of Body, then drop the connection (a transfer cut off).
	long CutAfterBytes = -1;
	// Wait until ReleaseHeld before answering.
	bool bHold = false;
};

// A request as the service received it.
struct FMockModelRequest
{
	std::string Path;
	std::string Body;
	// Header names lower-cased.
	std::map<std::string, std::string> Headers;
};

// A model service on 127.0.0.1 (ephemeral port, own threads) that speaks the Anthropic Messages stream at
// /v1/messages and the OpenAI Responses stream at /v1/responses. Each request takes the next reply of the
// queue (an empty queue answers 500) and is recorded.
class FMockModelService
{
public:
	FMockModelService();
	~FMockModelService();
	FMockModelService(const FMockModelService&) = delete;
	FMockModelService& operator=(const FMockModelService&) = delete;

	int GetPort() const { return Port; }
	// "http://127.0.0.1:<port>".
	std::string GetBaseUrl() const;

	void Enqueue(FMockModelReply Reply);
	std::vector<FMockModelRequest> GetRequests() const;
	size_t GetRequestCount() const;

	// Blocks until a held reply is waiting (true) or the time-out passes.
	bool WaitUntilHeld(int TimeoutMs) const;
	void ReleaseHeld();

private:
	std::unique_ptr<httplib::Server> Server;
	std::thread ListenThread;
	int Port = 0;
	mutable std::mutex Mutex;
	mutable std::condition_variable Changed;
	std::deque<FMockModelReply> Replies;
	std::vector<FMockModelRequest> Requests;
	int HeldCount = 0;
	bool bReleased = false;
};

// Builders of replies in each service's wire format.
namespace MockModelReplies
{
	struct FUsage
	{
		int Input = 0;
		int Output = 0;
		int CacheRead = 0;
		int CacheWrite = 0;
	};

	// An Anthropic Messages stream, built block by block.
	class FAnthropicStream
	{
	public:
		FAnthropicStream& Thinking(const std::string& Text);
		FAnthropicStream& Text(const std::string& Text);
		// InputJson is streamed in two pieces, as the service does.
		FAnthropicStream& ToolUse(const std::string& Id, const std::string& Name, const std::string& InputJson);
		FAnthropicStream& Usage(FUsage InUsage);
		// Without Finish the stream ends without its stop reason and message_stop (a stream that never finished).
		std::string Finish(const std::string& StopReason) const;
		std::string Unfinished() const;

	private:
		std::string Blocks;
		int Index = 0;
		FUsage UsageCounts;
	};

	// An OpenAI Responses stream with one message of text and optional function calls.
	std::string OpenAIText(const std::string& Text, FUsage Usage = {}, const std::string& FinalEvent = "response.completed");

	// A finished Anthropic reply of text only.
	FMockModelReply AnthropicText(const std::string& Text, const std::string& StopReason = "end_turn", FUsage Usage = {});
	FMockModelReply AnthropicToolCall(const std::string& Id, const std::string& Name, const std::string& InputJson, FUsage Usage = {});
	// An Anthropic error body {"type":"error","error":{"type","message"}} with the given status.
	FMockModelReply AnthropicError(int Status, const std::string& Type, const std::string& Message);
	// An error reported inside a 200 stream.
	FMockModelReply AnthropicStreamError(const std::string& Type, const std::string& Message);
	FMockModelReply HtmlGatewayError();

	// JSON string literal of a text (quotes included).
	std::string JsonQuote(const std::string& Text);
}
