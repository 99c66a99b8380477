#pragma once

#include "CoreMinimal.h"
#include <string>
#include <utility>
#include <vector>

// A port on 127.0.0.1 that nothing is bound to at the moment of the call, below the system's ephemeral range, and
// that no other test process is handed while this one runs.
uint32 FindFreeLoopbackPort();

struct FLoopbackReply
{
	// 0 when no HTTP answer came (refused connection, closed socket, time-out).
	int Status = 0;
	std::string Body;
	std::string ContentType;
	// The Content-Length the server declared; -1 when it declared none.
	int64 ContentLength = -1;
};

// A real HTTP/1.1 client for a server on 127.0.0.1. Each request is sent from a helper thread while the
// calling thread, the game thread, pumps its task queue, as the editor's loop does.
class FLoopbackHttpClient
{
public:
	using FHeaders = std::vector<std::pair<std::string, std::string>>;

	explicit FLoopbackHttpClient(uint32 InPort) : Port(InPort) {}

	FLoopbackReply Get(const std::string& Path, const FHeaders& Headers = {}) const;
	// Reads the status and headers of a GET's reply and closes without reading its body. A body larger than the
	// socket buffers waits on this process to read it, and the server drops a reply nobody reads for five seconds,
	// as the engine's does: on a starved machine a whole read of a large body can fail where the server did right.
	FLoopbackReply GetHeaders(const std::string& Path, const FHeaders& Headers = {}) const;
	FLoopbackReply Post(const std::string& Path, const std::string& Body, const FHeaders& Headers = {}) const;
	// Writes Raw as it is on a new connection and returns everything the server sends until it closes.
	std::string SendRaw(const std::string& Raw) const;

private:
	uint32 Port;
};
