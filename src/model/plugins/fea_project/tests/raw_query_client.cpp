// A client of its own process for the tests: runs one raw query on a project and prints what it answers or
// why it failed, so that a test can end the client while its query runs.
//
//     raw_query_client <project identifier> <sql>

#include <exception>
#include <iostream>

#include "fea_services_services.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: raw_query_client <project identifier> <sql>\n";
        return 2;
    }
    quorvex::model::table::GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = argv[2];
    try {
        const auto reply = quorvex::model::fea::ProjectComm::SyncClient(argv[1]).query_table(request);
        std::cout << reply.tbl.rows.size() << " rows\n";
        return 0;
    } catch (const std::exception& failure) {
        std::cout << failure.what() << '\n';
        return 1;
    }
}
