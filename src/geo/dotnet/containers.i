/* The containers: a managed list's operations on std::vector, their range checks in container_operations.h.
   Elements of double_Vector cross by value, the others as handles. */

namespace std {

template <class T>
class vector {
  public:
    vector();
    vector(const vector& other);
    %extend {
        vector(int capacity) { return qvx::geo::dotnet::newWithCapacity<T>(capacity); }
        void Clear() { $self->clear(); }
        void Add(const T& value) { $self->push_back(value); }
        void AddRange(const std::vector<T>& values) { qvx::geo::dotnet::addRange(*$self, values); }
        unsigned int size() const { return static_cast<unsigned int>($self->size()); }
        unsigned int capacity() const { return static_cast<unsigned int>($self->capacity()); }
        void reserve(unsigned int n) { qvx::geo::dotnet::reserveExactly(*$self, n); }
        T getitemcopy(int index) {
            qvx::geo::dotnet::requireElement(*$self, index);
            return (*$self)[index];
        }
        const T& getitem(int index) {
            qvx::geo::dotnet::requireElement(*$self, index);
            return (*$self)[index];
        }
        void setitem(int index, const T& value) {
            qvx::geo::dotnet::requireElement(*$self, index);
            (*$self)[index] = value;
        }
        std::vector<T>* GetRange(int index, int count) { return qvx::geo::dotnet::getRange(*$self, index, count); }
        void Insert(int index, const T& value) {
            qvx::geo::dotnet::requireGap(*$self, index);
            $self->insert($self->begin() + index, value);
        }
        void InsertRange(int index, const std::vector<T>& values) {
            qvx::geo::dotnet::insertRange(*$self, index, values);
        }
        void RemoveAt(int index) {
            qvx::geo::dotnet::requireElement(*$self, index);
            $self->erase($self->begin() + index);
        }
        void RemoveRange(int index, int count) { qvx::geo::dotnet::removeRange(*$self, index, count); }
        static std::vector<T>* Repeat(const T& value, int count) { return qvx::geo::dotnet::repeat(value, count); }
        void Reverse() { std::reverse($self->begin(), $self->end()); }
        void Reverse(int index, int count) { qvx::geo::dotnet::reverseRange(*$self, index, count); }
        void SetRange(int index, const std::vector<T>& values) { qvx::geo::dotnet::setRange(*$self, index, values); }
    }
};

}  // namespace std

/* The searches, with the equality of each element type: doubles compare exactly (a NaN equals nothing),
   points within 1e-6, the stored element on the left. */
%define QVX_CONTAINER_SEARCHES(T, EQUAL)
%extend std::vector<T> {
    bool Contains(const T& value) const {
        return qvx::geo::dotnet::indexOf(*$self, [&](const T& item) { return EQUAL; }) >= 0;
    }
    int IndexOf(const T& value) const {
        return qvx::geo::dotnet::indexOf(*$self, [&](const T& item) { return EQUAL; });
    }
    int LastIndexOf(const T& value) const {
        return qvx::geo::dotnet::lastIndexOf(*$self, [&](const T& item) { return EQUAL; });
    }
    bool Remove(const T& value) {
        return qvx::geo::dotnet::removeFirst(*$self, [&](const T& item) { return EQUAL; });
    }
}
%enddef

QVX_CONTAINER_SEARCHES(double, item == value)
QVX_CONTAINER_SEARCHES(qvx::geo::Point3d, item.isEqualTo(value, 1e-6))

%template(double_Vector) std::vector<double>;
%template(Point2d_Vector) std::vector<qvx::geo::Point2d>;
%template(Point3d_Vector) std::vector<qvx::geo::Point3d>;
%template(Vector3d_Vector) std::vector<qvx::geo::Vector3d>;
%template(Point3d_value_vector) std::vector<std::pair<qvx::geo::Point3d, double>>;
%template(VtbCalculatedSegment_Vector) std::vector<qvx::geo::AlignmentCurve3d::VtbCalculatedSegment>;
%template(SplineSegment_Vector) std::vector<qvx::math::SegmentalBezierFunction::SplineSegment>;
%template(SupportingPoint_Vector) std::vector<qvx::math::SegmentalBezierFunction::SupportingPoint>;
