// The finite-element mesh of a QDB (nodes, beams and quads) as the project's finite elements, numbered clear of
// the project's own through the number offsets.

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "fea_agent.h"
#include "qdb_records.h"

namespace quorvex::model {
namespace {

namespace records = qvx::results::records;

// Nodes go to the store in requests of this many, so that a large mesh never makes one huge request.
constexpr std::size_t node_batch = 10000;

}  // namespace

// Needs an open project, an attached QDB and known number offsets, else it answers false before
// anything is sent. Nodes go first, then the beams and quads that name them.
bool FeaAgent::copy_finite_elements() {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        copy_nodes();
        copy_beams();
        copy_quads();
        return true;
    });
}

void FeaAgent::copy_nodes() {
    fea::AddFiniteElements request;
    // Room for a full batch is taken once; clear() keeps it, so later batches fill the same
    // memory.
    request.nodes.reserve(node_batch);
    std::size_t copied = 0;
    for_each_record(*qdb, records::key_high::nodes, 0, sizeof(records::NodeRecord), [&](const QdbRecord& record) {
        const auto node = record.as<records::NodeRecord>();
        fea::FENode& added = request.nodes.emplace_back();
        added.number = joined_number(node.number, node_offset, "node");
        added.position = {node.x, node.y, node.z};
        // A full batch is sent from inside the walk: 25000 nodes give two requests of 10000 here
        // and one of 5000 after the walk.
        if (request.nodes.size() == node_batch) {
            project->add_finite_elements(request);
            request.nodes.clear();
            // The request is already empty here, so the count grows by the batch size and not by
            // the size of the list.
            copied += node_batch;
            if (std::ostream* out = progress()) {
                *out << copied << " nodes copied (continue..)" << std::endl;
            }
        }
        return true;
    });
    // The rest below a full batch. Nothing is left when the QDB has no nodes or an exact multiple
    // of the batch size, and then no request is sent.
    if (!request.nodes.empty()) {
        project->add_finite_elements(request);
        copied += request.nodes.size();
    }
    if (std::ostream* out = progress()) {
        *out << copied << " nodes copied (finished)" << std::endl;
    }
}

void FeaAgent::copy_beams() {
    fea::AddFiniteElements request;
    for_each_record(*qdb, records::key_high::beams, 0, sizeof(records::BeamRecord), [&](const QdbRecord& record) {
        const auto beam = record.as<records::BeamRecord>();
        // A beam number below 1 is passed over; answering true keeps the walk going to the next
        // record.
        if (beam.number < 1) {
            return true;
        }
        fea::FEBeam& added = request.beams.emplace_back();
        added.number = joined_number(beam.number, beam_offset, "beam");
        // The end nodes take the node offset, not the beam offset, so that they match the numbers
        // copy_nodes gave.
        added.node0 = joined_number(beam.node0, node_offset, "node");
        added.node1 = joined_number(beam.node1, node_offset, "node");
        added.structural_line = beam.line;
        added.local_z = {beam.local_z[0], beam.local_z[1], beam.local_z[2]};
        return true;
    });
    // Unlike nodes, all beams travel in one request, which is sent even when it is empty.
    project->add_finite_elements(request);
    if (std::ostream* out = progress()) {
        *out << request.beams.size() << " beams copied" << std::endl;
    }
}

void FeaAgent::copy_quads() {
    fea::AddFiniteElements request;
    // A corner of 0 or below is stored as 0 and takes no offset; shifted, it could name a real
    // node.
    const auto shifted = [this](int node) { return node > 0 ? joined_number(node, node_offset, "node") : 0; };
    for_each_record(*qdb, records::key_high::quads, 0, sizeof(records::QuadRecord), [&](const QdbRecord& record) {
        const auto quad = record.as<records::QuadRecord>();
        fea::FEQuad& added = request.quads.emplace_back();
        added.number = joined_number(quad.number, quad_offset, "quad");
        added.node0 = shifted(quad.nodes[0]);
        added.node1 = shifted(quad.nodes[1]);
        added.node2 = shifted(quad.nodes[2]);
        added.node3 = shifted(quad.nodes[3]);
        // Rounded down, also below zero.
        const int group =
            static_cast<int>(std::floor(static_cast<double>(quad.group_word) / records::quad_group_factor));
        // Group 0 is stored as area 0 without a lookup, and so is a group for which group_area has
        // no value.
        added.structural_area = group != 0 ? group_area(group).value_or(0) : 0;
        return true;
    });
    project->add_finite_elements(request);
    if (std::ostream* out = progress()) {
        *out << request.quads.size() << " areas copied" << std::endl;
    }
}

}  // namespace quorvex::model
