// Stops the user's model server: waits until it is announced, then calls its control service's `stop`.
//
//     stop_model_server_26_x64

#include <iostream>
#include <stdexcept>

#include "model_server_services.h"

int main() {
    try {
        quorvex::model::ModelServerComm::SyncClient client;
        client.stop(quorvex::model::StopModelServer{});
        std::cout << "Stopped the model server.\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << "\n";
        return 1;
    }
}
